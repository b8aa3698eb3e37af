/*
 * Turns a read page into nested JSON. PageToJson joins PagePart (page fields, export settings and
 * the stored background object) with ObjectsToJson, which sends each object through ObjectToJson.
 * ObjectToJson writes the fields every object has and the shadow, then SpecToJson adds the fields
 * of the object's kind. A picture's old object and an imported page file's page go back through
 * ObjectToJson and PageToJson with the same unloaded set, so the output nests as deeply as the
 * imports do. DocumentToJson adds the version beside "page" and "objects".
 */
#include "cli/DumpJson.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ProjectWriter.h"

#include <QFileInfo>
#include <QJsonArray>

namespace qob {
namespace {

// The fields a text input and a button share.
void FormControlFields(QJsonObject &s, const clsSpecFormControl &f)
{
    // Keys are the member names as they stand, so a text input and a button dump these
    // identically.
    s[QStringLiteral("lBackColor")] = f.lBackColor;
    s[QStringLiteral("lForeColor")] = f.lForeColor;
    s[QStringLiteral("iBorderWidth")] = f.iBorderWidth;
    s[QStringLiteral("lBorderColor")] = f.lBorderColor;
    s[QStringLiteral("sText")] = f.sText;
    s[QStringLiteral("iFontSize")] = f.iFontSize;
    s[QStringLiteral("bFontBold")] = f.bFontBold;
    s[QStringLiteral("bFontItalic")] = f.bFontItalic;
    s[QStringLiteral("bFontUnderline")] = f.bFontUnderline;
    s[QStringLiteral("bFontStrikeout")] = f.bFontStrikeout;
    s[QStringLiteral("sFontName")] = f.sFontName;
    s[QStringLiteral("iType")] = f.iType;
    s[QStringLiteral("bDisabled")] = f.bDisabled;
    s[QStringLiteral("sEvents")] = f.sEvents;
}

QJsonArray ObjectsToJson(const clsPage &page, const UnloadedImports &unloaded)
{
    QJsonArray list;
    // Objects appear in CollObjects order; an empty page gives [].
    for (const auto &o : page.CollObjects)
        list.append(ObjectToJson(*o, unloaded));
    return list;
}

QJsonObject PagePart(const clsPage &page, const UnloadedImports &unloaded)
{
    QJsonObject p;
    p[QStringLiteral("sPageTitle")] = page.sPageTitle;
    p[QStringLiteral("lPageBackColor")] = page.lPageBackColor;
    p[QStringLiteral("lPageForeColor")] = page.lPageForeColor;
    p[QStringLiteral("lPageLinkColor")] = page.lPageLinkColor;
    p[QStringLiteral("lPageVLinkColor")] = page.lPageVLinkColor;
    p[QStringLiteral("lPageALinkColor")] = page.lPageALinkColor;
    p[QStringLiteral("sPageDescription")] = page.sPageDescription;
    p[QStringLiteral("sPageKeywords")] = page.sPageKeywords;
    p[QStringLiteral("sPageHTMLHead")] = page.sPageHTMLHead;
    p[QStringLiteral("sPageHTMLEnd")] = page.sPageHTMLEnd;
    p[QStringLiteral("sPageTopCode")] = page.sPageTopCode;
    p[QStringLiteral("sPageBottomCode")] = page.sPageBottomCode;
    p[QStringLiteral("sEvents")] = page.sEvents;
    p[QStringLiteral("bInherits")] = page.bInherits;
    p[QStringLiteral("sPageAuthor")] = page.sPageAuthor;
    p[QStringLiteral("sPageCopyright")] = page.sPageCopyright;
    p[QStringLiteral("sPrefix")] = page.sPrefix;

    // The page must have an export object; it is dereferenced without a check.
    const clsExport &ex = *page.oExport;
    QJsonObject e;
    e[QStringLiteral("sExportedFile")] = ex.sExportedFile;
    e[QStringLiteral("sExportedOtherFilesDir")] = ex.sExportedOtherFilesDir;
    e[QStringLiteral("sExportedIncludeFile")] = ex.sExportedIncludeFile;
    e[QStringLiteral("bDyn")] = ex.bDyn;
    e[QStringLiteral("bDynAllDep")] = ex.bDynAllDep;
    e[QStringLiteral("bDynMainPage")] = ex.bDynMainPage;
    e[QStringLiteral("bCSSFile")] = ex.bCSSFile;
    e[QStringLiteral("iPageType")] = ex.iPageType;
    e[QStringLiteral("bSorting")] = ex.bSorting;
    e[QStringLiteral("bJSFile")] = ex.bJSFile;
    p[QStringLiteral("oExport")] = e;

    // The background object is written only when BackgroundIsStored accepts it, and is JSON null
    // otherwise.
    p[QStringLiteral("oPicBackGround")] =
        BackgroundIsStored(page) ? QJsonValue(ObjectToJson(page.oPicBackGround, unloaded)) : QJsonValue();
    return p;
}

QJsonObject SpecToJson(const clsObjInfo &o, const UnloadedImports &unloaded)
{
    QJsonObject s;
    // The first accessor that returns non-null chooses the branch. An object matching none of them
    // gets an empty objSpec, {}.
    if (const clsSpecLabel *l = o.Label()) {
        s[QStringLiteral("sFormattedText")] = l->sFormattedText;
        s[QStringLiteral("sText")] = l->sText;
        s[QStringLiteral("iTextAlign")] = l->iTextAlign;
        s[QStringLiteral("iExportType")] = l->iExportType;
    } else if (const clsSpecRect *r = o.Rect()) {
        s[QStringLiteral("iBorderWidth")] = r->iBorderWidth;
        s[QStringLiteral("lBorderColor")] = r->lBorderColor;
        s[QStringLiteral("bTransparent")] = r->bTransparent;
        s[QStringLiteral("lBackColor")] = r->lBackColor;
    } else if (const clsSpecPicture *p = o.Picture()) {
        s[QStringLiteral("sOrigFileName")] = p->sOrigFileName;
        s[QStringLiteral("sALinkTo")] = p->sALinkTo;
        s[QStringLiteral("sATarget")] = p->sATarget;
        s[QStringLiteral("sAName")] = p->sAName;
        s[QStringLiteral("bTile")] = p->bTile;
        s[QStringLiteral("sAltText")] = p->sAltText;
        s[QStringLiteral("sEvents")] = p->sEvents;
        s[QStringLiteral("iExportType")] = p->iExportType;
        s[QStringLiteral("iTmpType")] = p->iTmpType;
        // Width and height are reported only when getHDC returns non-null, and as 0 otherwise.
        s[QStringLiteral("lWidth")] = p->getHDC() ? p->lWidth : 0;
        s[QStringLiteral("lHeight")] = p->getHDC() ? p->lHeight : 0;
        s[QStringLiteral("sExportName")] = p->sExportName;
        s[QStringLiteral("iJPEGQuality")] = p->iJPEGQuality;
        s[QStringLiteral("sRollOverImage")] = p->sRollOverImage;
        s[QStringLiteral("sRollClickImage")] = p->sRollClickImage;
        s[QStringLiteral("sEffects")] = p->sEffects;
        s[QStringLiteral("iBorderWidth")] = p->iBorderWidth;
        s[QStringLiteral("lBorderColor")] = p->lBorderColor;
        // The size in bytes of the temporary image file, or 0 when there is no file name. It is
        // stored as a double because JSON numbers are doubles.
        s[QStringLiteral("imageSize")] =
            p->sTmpFileName.isEmpty() ? 0 : double(QFileInfo(p->sTmpFileName).size());
        // A replaced picture object is dumped whole, recursively, and is null when absent.
        s[QStringLiteral("oOldObject")] = p->oOldObject ? QJsonValue(ObjectToJson(*p->oOldObject, unloaded)) : QJsonValue();
    } else if (const clsSpecText *t = o.Text()) {
        // A text input is the shared form fields plus iMaxLen; a button is the shared fields only.
        FormControlFields(s, *t);
        s[QStringLiteral("iMaxLen")] = t->iMaxLen;
    } else if (const clsSpecHTML *h = o.HTML()) {
        s[QStringLiteral("sText")] = h->sText;
        s[QStringLiteral("iOverflow")] = h->iOverflow;
    } else if (const clsSpecButton *b = o.Button()) {
        FormControlFields(s, *b);
    } else if (const clsSpecQOBFile *q = o.QOBFile()) {
        s[QStringLiteral("sAbsolutePath")] = q->sAbsolutePath;
        s[QStringLiteral("sRelativePath")] = q->sRelativePath;
        s[QStringLiteral("lMinX")] = q->lMinX;
        s[QStringLiteral("lMinY")] = q->lMinY;
        // What a failed read of the imported page left is not shown.
        s[QStringLiteral("oPage")] = (q->oPage && !unloaded.contains(&o))
                                         ? QJsonValue(PageToJson(*q->oPage, unloaded))
                                         : QJsonValue();
    }
    return s;
}

} // namespace

QJsonObject PageToJson(const clsPage &page, const UnloadedImports &unloaded)
{
    // A nested page's JSON has the same two keys as the top level, without "version".
    QJsonObject out;
    out[QStringLiteral("page")] = PagePart(page, unloaded);
    out[QStringLiteral("objects")] = ObjectsToJson(page, unloaded);
    return out;
}

QJsonObject ObjectToJson(const clsObjInfo &o, const UnloadedImports &unloaded)
{
    QJsonObject j;
    // The kind number comes from a call, not a field.
    j[QStringLiteral("iObjectType")] = o.iObjectType();
    j[QStringLiteral("sId")] = o.sId;
    j[QStringLiteral("lLeft")] = o.lLeft;
    j[QStringLiteral("lTop")] = o.lTop;
    j[QStringLiteral("lRight")] = o.lRight;
    j[QStringLiteral("lBottom")] = o.lBottom;
    j[QStringLiteral("bSelected")] = o.bSelected;
    j[QStringLiteral("bProportion")] = o.bProportion;
    j[QStringLiteral("dProp")] = double(o.dProp);
    j[QStringLiteral("iVisibleForEditor")] = o.iVisibleForEditor;
    j[QStringLiteral("bVisibleForHTML")] = o.bVisibleForHTML;
    j[QStringLiteral("bResizeX")] = o.bResizeX;
    j[QStringLiteral("bResizeY")] = o.bResizeY;
    j[QStringLiteral("bMove")] = o.bMove;
    // The four shadow values sit in their own nested object.
    QJsonObject sh;
    sh[QStringLiteral("iShadowWidth")] = o.oShadow.iShadowWidth;
    sh[QStringLiteral("iShadowGrade")] = o.oShadow.iShadowGrade;
    sh[QStringLiteral("lShadowColor")] = o.oShadow.lShadowColor;
    sh[QStringLiteral("iShadowType")] = o.oShadow.iShadowType;
    j[QStringLiteral("oShadow")] = sh;
    j[QStringLiteral("objSpec")] = SpecToJson(o, unloaded);
    return j;
}

QJsonObject DocumentToJson(const QString &version, const clsPage &page, const UnloadedImports &unloaded)
{
    // QJsonObject keeps its keys sorted, so "version" is written in alphabetical place whatever
    // the insertion order.
    QJsonObject out = PageToJson(page, unloaded);
    out[QStringLiteral("version")] = version;
    return out;
}

} // namespace qob
