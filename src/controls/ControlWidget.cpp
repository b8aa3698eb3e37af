/*
 * Constructs the shared event base; its signals need no code here.
 */
#include "controls/ControlWidget.h"

namespace qob {

ControlWidget::ControlWidget(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace qob
