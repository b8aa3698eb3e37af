#pragma once
// What the tests of the road from a drawing to a published page start from:
// the frame with a double click opening the program's own property dialogs,
// and what drives it: keys and clicks, the file dialogs, the modal dialogs,
// the export dialog and the browser that loads the result.
#include "BrowserRun.h"
#include "CanvasFixture.h"
#include "EditorDriving.h"
#include "FileDialogTyping.h"
#include "ModalWatch.h"
#include "WidgetTyping.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlText.h"
#include "document/PageDocument.h"
#include "properties/frmExport.h"

#include <QFileDialog>
#include <QPointer>

// The frame with "Double Click Opens Custom Prop." on.
struct PublishFixture : CanvasFixture {
    PublishFixture() { context->settings.bDblCustom = true; }
};
