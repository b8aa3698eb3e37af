#pragma once
// The JSON form of a read page that "qob dump" prints: every stored field by
// its name, texts as strings, colours and integers as numbers, flags as
// true/false.
#include <QJsonObject>
#include <QSet>
#include <QString>

namespace qob {

class clsObjInfo;
class clsPage;

// Imported page file objects listed here show "oPage": null.
using UnloadedImports = QSet<const clsObjInfo *>;

QJsonObject PageToJson(const clsPage &page, const UnloadedImports &unloaded);
QJsonObject ObjectToJson(const clsObjInfo &object, const UnloadedImports &unloaded);
// {"version": version, "page": {...}, "objects": [...]}
QJsonObject DocumentToJson(const QString &version, const clsPage &page, const UnloadedImports &unloaded);

} // namespace qob
