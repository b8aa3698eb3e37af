#pragma once
// Pages and objects for tests, built field by field (not through the
// editor), so that a command under test is checked against plain data.
#include "model/clsObjInfo.h"
#include "model/clsPage.h"

#include <QRect>
#include <QStringList>

#include <memory>

namespace qobtest {

// Appends an object of the type with the id (a fresh one when empty) and
// the rectangle (left, top)-(right, bottom).
inline qob::clsObjInfo &AddObject(qob::clsPage &page, qint32 type, const QString &id, int left, int top, int right,
                                  int bottom, bool selected = false)
{
    auto object = std::make_unique<qob::clsObjInfo>();
    object->CreateType(type);
    if (id.isEmpty())
        object->AssignNewWidgetID(page);
    else
        object->sId = id;
    object->lLeft = left;
    object->lTop = top;
    object->lRight = right;
    object->lBottom = bottom;
    object->bSelected = selected;
    page.CollObjects.push_back(std::move(object));
    return *page.CollObjects.back();
}

// The ids of the page's objects in stacking order.
inline QStringList IdsOf(const qob::clsPage &page)
{
    QStringList ids;
    for (const auto &object : page.CollObjects)
        ids << object->sId;
    return ids;
}

// The rectangle of an object as (left, top)-(right, bottom) corners.
inline QRect RectOf(const qob::clsObjInfo &object)
{
    return QRect(QPoint(object.lLeft, object.lTop), QPoint(object.lRight, object.lBottom));
}

} // namespace qobtest
