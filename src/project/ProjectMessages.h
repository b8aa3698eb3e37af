#pragma once
// The messages of the project file reader and writer, in the active language.
#include <QString>

namespace qob {

QString MsgAlreadyOpen(const QString &path);                          // 0005
QString MsgNotValidOrUnknownVersion(const QString &path);             // 0006
// 0011; the message ends `why` with its own full stop, so one that `why`
// already has is dropped.
QString MsgErrorLoadingObject(const QString &id, const QString &why); // 0011
QString MsgFileNotFound(const QString &path);                         // 0013
QString MsgNotQobFile(const QString &path);                           // 0015
QString MsgVersionUnknown(const QString &path);                       // 0016
QString MsgLoading(const QString &fileName);                          // 0017
QString MsgSaved(const QString &fileName);                            // 0018
QString MsgErrorSavingImage(const QString &path);                     // 0019
QString MsgErrorCreatingTemp(const QString &id);                      // 0020
QString MsgObjectTypeUnknown();
// Something other than a regular file (a folder, a pipe, a device) where a
// project file should be.
QString MsgNotAFile(const QString &path);

} // namespace qob
