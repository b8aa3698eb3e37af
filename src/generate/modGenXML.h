#pragma once
// The XML description of a page (modGenXML): the page's header texts and
// properties and one element per object with its properties as attributes.
// Imported pages are not expanded. The file is Windows-1252 with CR LF line
// ends, written only when it changed; it is well-formed whatever the texts
// hold (see XmlAttributeValue and XmlCData). Characters XML cannot hold are
// left out, and so are U+0081, U+008D, U+008F, U+0090 and U+009D: they stand
// for the bytes that Windows-1252 leaves undefined (a project file may hold
// them), which no reader of this encoding accepts.
#include <QString>

namespace qob {

struct ExportEnvironment;
struct ExportPaths;
class clsPage;

// Writes the XML file to paths.outputPath; pictures go to the
// additional-files folder as for HTML. Throws QobError on failure (the file
// is then not written).
void GenerateXMLFile(clsPage &page, const ExportPaths &paths, ExportEnvironment &env);

// An attribute value: a double quote becomes an apostrophe, "&", "<" and ">"
// become entities, characters XML cannot hold are left out.
QString XmlAttributeValue(const QString &value);

// "<![CDATA[" + text + "]]>", a "]]>" inside the text split over two
// sections, characters XML cannot hold left out.
QString XmlCData(const QString &text);

} // namespace qob
