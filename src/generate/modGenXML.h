#pragma once
// The XML description of a page (modGenXML): the page's header texts and
// properties and one element per object with its properties as attributes.
// Imported pages are not expanded. The file is Windows-1252 with CR LF line
// ends, written only when it changed; it is well-formed whatever the texts
// hold (see XmlAttributeValue and XmlCData).
#include <QString>

namespace qob {

struct ExportEnvironment;
class clsPage;

// Writes the XML file; pictures go to the additional-files folder as for
// HTML. Throws QobError on failure (the file is then not written).
void GenerateXMLFile(clsPage &page, const QString &fileName, const QString &otherFilesDir,
                     ExportEnvironment &env);

// An attribute value: a double quote becomes an apostrophe, "&", "<" and ">"
// become entities, characters XML cannot hold are left out.
QString XmlAttributeValue(const QString &value);

// "<![CDATA[" + text + "]]>", a "]]>" inside the text split over two
// sections, characters XML cannot hold left out.
QString XmlCData(const QString &text);

} // namespace qob
