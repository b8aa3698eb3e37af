// Browser side of bench/web_pages.sh: headless Chromium driven through the
// DevTools protocol (puppeteer-core from tools/node, NODE_PATH pointing
// there). Pages are loaded from the local server the script started.
//
//   node browser.js grapes BASEURL DUMP.json OUT.html
//       Writes the objects of a project (the JSON of `qob dump`: rectangles
//       and labels) as a page built by GrapesJS: each object an absolutely
//       positioned component with the styles of the modern page, then
//       getHtml() + getCss() in one file. BASEURL serves grapes.min.js.
//   node browser.js count URL...
//       Prints, per URL, the number of elements in the body after load.
//   node browser.js timing RUNS URL...
//       Loads the URLs in turn, RUNS rounds (the order rotates each round),
//       every load in a fresh browser context (nothing cached), and prints
//       per URL one line: URL, then DOMContentLoaded and "laid out" (the
//       load event, once the whole page has its style and layout) in ms since
//       navigation start, each the median of the rounds, then every round's
//       DOMContentLoaded (comma-separated).
//   node browser.js lighthouse REPORT.json
//       Prints the four category scores of a Lighthouse report (0 to 100)
//       and, below, every audit that costs a category points.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const chromeFlags = ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', '--disable-default-apps',
                     '--disable-extensions', '--no-default-browser-check', '--disable-domain-reliability',
                     '--window-size=1280,800'];

function fail(message)
{
    process.stderr.write(`browser.js: ${message}\n`);
    process.exit(1);
}

async function withBrowser(fn)
{
    const puppeteer = require('puppeteer-core');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qob-bench-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROME_PATH || '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args: chromeFlags,
        protocolTimeout: 600000,
    });
    try {
        return await fn(browser);
    } finally {
        await browser.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

// Loads `url` in a fresh context and runs `fn(page)` once it has loaded.
async function inFreshPage(browser, url, fn, beforeLoad)
{
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        if (beforeLoad)
            await page.evaluateOnNewDocument(beforeLoad);
        const problems = [];
        page.on('pageerror', e => problems.push(String(e)));
        const response = await page.goto(url, {waitUntil: 'load', timeout: 600000});
        if (!response || !response.ok())
            throw new Error(`${url}: HTTP ${response ? response.status() : 'no response'}`);
        if (problems.length)
            throw new Error(`${url}: script error: ${problems[0]}`);
        return await fn(page);
    } finally {
        await context.close();
    }
}

// ---- GrapesJS page ---------------------------------------------------------

function colour(bgr)
{
    const v = Number(bgr) >>> 0;
    const rgb = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    return '#' + rgb.toString(16).toUpperCase().padStart(6, '0');
}

// The component of one object, with the declarations the modern page gives
// it (position, box, frame and fill; face, size, colour and weight of the
// label's single run).
function component(o)
{
    const s = o.objSpec || {};
    const style = {
        position: 'absolute',
        left: `${o.lLeft}px`,
        top: `${o.lTop}px`,
        width: `${o.lRight - o.lLeft}px`,
        height: `${o.lBottom - o.lTop}px`,
    };
    if (o.iObjectType === 3) {
        style['box-sizing'] = 'border-box';
        if (s.iBorderWidth > 0)
            style.border = `${s.iBorderWidth}px solid ${colour(s.lBorderColor)}`;
        if (!s.bTransparent)
            style['background-color'] = colour(s.lBackColor);
        return {tagName: 'div', attributes: {id: o.sId}, style};
    }
    if (o.iObjectType === 2) {
        // "\0face\2size\2colour\2B\2...\1text": the first run's format.
        const text = String(s.sFormattedText || '');
        const m = /^\u0000([^\u0001]*)\u0001/.exec(text);
        const fields = m ? m[1].split('\u0002') : [];
        const face = fields[0] || 'Verdana';
        style['font-family'] = `${face}, sans-serif`;
        style['font-size'] = `${fields[1] || 10}pt`;
        style.color = colour(fields[2] || 0);
        if (fields[3] === 'B')
            style['font-weight'] = 'bold';
        return {tagName: 'div', attributes: {id: o.sId}, style, components: [{type: 'textnode', content: s.sText}]};
    }
    throw new Error(`object ${o.sId}: type ${o.iObjectType} is not written as a GrapesJS component here`);
}

async function grapes(baseUrl, dumpPath, outPath)
{
    const dump = JSON.parse(fs.readFileSync(dumpPath, 'utf8'));
    const page = dump.page || {};
    const components = dump.objects.map(component);
    const result = await withBrowser(browser => inFreshPage(browser, baseUrl + 'grapes.html', p => p.evaluate(list => {
        // eslint-disable-next-line no-undef
        const editor = grapesjs.init({headless: true, storageManager: false});
        editor.setComponents(list);
        return {html: editor.getHtml(), css: editor.getCss(), count: editor.getComponents().length};
    }, components)));
    if (result.count !== components.length)
        throw new Error(`GrapesJS holds ${result.count} components, ${components.length} given`);
    const title = String(page.sPageTitle || '').replace(/[&<>]/g, c => ({'&': '&amp;', '<': '&lt;', '>': '&gt;'})[c]);
    let body = result.html;
    if (!/^<body[\s>]/.test(body))
        body = `<body>${body}</body>`;
    fs.writeFileSync(outPath, `<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n` +
                                  `<title>${title}</title>\n<style>${result.css}</style>\n</head>\n${body}\n</html>\n`);
}

// ---- Counting and timing -----------------------------------------------------

async function count(urls)
{
    await withBrowser(async browser => {
        for (const url of urls) {
            const n = await inFreshPage(browser, url, p => p.evaluate(() => document.body.getElementsByTagName('*').length));
            process.stdout.write(`${url} ${n}\n`);
        }
    });
}

function median(values)
{
    const v = [...values].sort((a, b) => a - b);
    const mid = v.length >> 1;
    return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Runs in the page before its own scripts: the first load handler makes the
// browser compute the style and layout of the whole page, if it has not yet,
// and notes the time after.
function forceLayoutOnLoad()
{
    window.addEventListener('load', () => {
        void document.documentElement.getBoundingClientRect();
        void document.body.offsetHeight;
        window.qobBenchLaidOut = performance.now();
    }, {once: true});
}

async function timing(runs, urls)
{
    const times = new Map(urls.map(u => [u, {dcl: [], laidOut: []}]));
    await withBrowser(async browser => {
        // One load to warm the browser itself (first context, compiled code).
        await inFreshPage(browser, urls[0], async () => {});
        for (let r = 0; r < runs; ++r) {
            for (let k = 0; k < urls.length; ++k) {
                const url = urls[(k + r) % urls.length];
                const t = await inFreshPage(browser, url, p => p.evaluate(() => new Promise(resolve => {
                    setTimeout(() => {
                        const nav = performance.getEntriesByType('navigation')[0];
                        resolve({dcl: nav.domContentLoadedEventEnd, laidOut: window.qobBenchLaidOut});
                    }, 0);
                })), forceLayoutOnLoad);
                const entry = times.get(url);
                entry.dcl.push(t.dcl);
                entry.laidOut.push(t.laidOut);
            }
        }
    });
    for (const url of urls) {
        const e = times.get(url);
        const f = x => x.toFixed(0);
        process.stdout.write(`${url} ${f(median(e.dcl))} ${f(median(e.laidOut))} ${e.dcl.map(f).join(',')}\n`);
    }
}

// ---- Lighthouse report -------------------------------------------------------

// One line about an item of a failing audit: the element or resource, and
// what is wrong with it when the report says.
function describe(item)
{
    const where = item.node ? (item.node.snippet || item.node.selector)
                            : item.sourceLocation ? item.sourceLocation.url : item.url || item.source || '';
    const why = item.node && item.node.explanation ? item.node.explanation.split('\n').slice(0, 2).join(' ')
                                                   : item.description || '';
    return `${where} ${why}`.trim().replace(/\s+/g, ' ');
}

function lighthouse(reportPath)
{
    const report = JSON.parse(fs.readFileSync(reportPath, 'utf8'));
    if (report.runtimeError)
        fail(`${reportPath}: ${report.runtimeError.code}: ${report.runtimeError.message}`);
    const ids = ['performance', 'accessibility', 'best-practices', 'seo'];
    const scores = ids.map(id => {
        const c = report.categories[id];
        return c && c.score !== null ? String(Math.round(c.score * 100)) : '-';
    });
    process.stdout.write(scores.join(' ') + '\n');
    for (const id of ids) {
        const c = report.categories[id];
        if (!c)
            continue;
        for (const ref of c.auditRefs) {
            const a = report.audits[ref.id];
            if (ref.weight > 0 && a.score !== null && a.score < 1) {
                const value = a.displayValue ? ` (${a.displayValue})` : '';
                process.stdout.write(`  ${id}: ${a.id} score ${a.score}${value}: ${a.title}\n`);
                for (const item of ((a.details && a.details.items) || []).slice(0, 5))
                    process.stdout.write(`    ${describe(item)}\n`);
            }
        }
    }
    if (report.runWarnings && report.runWarnings.length)
        for (const w of report.runWarnings)
            process.stdout.write(`  warning: ${w}\n`);
}

async function main()
{
    const [command, ...args] = process.argv.slice(2);
    if (command === 'grapes' && args.length === 3)
        return grapes(...args);
    if (command === 'count' && args.length > 0)
        return count(args);
    if (command === 'timing' && args.length > 1 && Number(args[0]) > 0)
        return timing(Number(args[0]), args.slice(1));
    if (command === 'lighthouse' && args.length === 1)
        return lighthouse(args[0]);
    fail('usage: browser.js grapes BASEURL DUMP.json OUT.html | count URL... | timing RUNS URL... | lighthouse REPORT.json');
}

main().catch(e => fail(e && e.stack ? e.stack : String(e)));
