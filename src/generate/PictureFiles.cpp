/*
 * Writes the export's picture files through the picture exporter, for object pictures and the page
 * background alike. Each export checks the picture's own export name first, then requires the
 * environment's temporary folder, and hands the exporter's written flag to the environment's
 * count.
 */
#include "generate/PictureFiles.h"

#include "generate/modExport.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "pictures/modPicExport.h"
#include "services/ExportNames.h"
#include "services/QobError.h"
#include "services/TempFolder.h"

namespace qob {

namespace {

TempFolder &ExportTemp(ExportEnvironment &env)
{
    // Without a temporary folder the export throws rather than writing.
    if (!env.temp)
        throw QobError(kErrReported, QStringLiteral("No temporary folder for the export."));
    return *env.temp;
}

} // namespace

void CheckPictureExportName(const clsObjInfo &picture)
{
    // Objects without a picture spec, and pictures without an export name of their own, pass
    // unchecked.
    if (const clsSpecPicture *spec = picture.Picture(); spec && !spec->sExportName.isEmpty())
        CheckExportName(spec->sExportName);
}

QString ExportPictureFile(clsObjInfo &picture, const QString &folder, const QString &pagePrefix,
                          const QString &namePrefix, ExportEnvironment &env)
{
    // The name check runs before ExportTemp is evaluated as an argument, so a bad name throws
    // before a missing folder does.
    CheckPictureExportName(picture);
    bool written = false;
    const QString name = ExportObjectPicture(picture, folder, pagePrefix, namePrefix, ExportTemp(env),
                                             env.gridWidth, env.ui, &written);
    // written, set by the exporter, goes to CountWritten whatever its value.
    env.CountWritten(written);
    return name;
}

QString ExportBackgroundFile(const QString &folder, clsPage &page, const QString &namePrefix,
                             ExportEnvironment &env)
{
    // The background picture's export name is checked like that of any picture object.
    CheckPictureExportName(page.oPicBackGround);
    bool written = false;
    const QString name = ExportBackgroundPicture(folder, page, namePrefix, ExportTemp(env), env.ui, &written);
    env.CountWritten(written);
    return name;
}

} // namespace qob
