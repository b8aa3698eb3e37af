#pragma once
// One section of the properties panel (the common part, the page part or a
// type section), built from its row table: per row a caption label with its
// tool tip, the value control and the "..." button, colour swatch or image
// button at the right end.
#include "properties/PropertyRows.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace qob {

class ctlButton;
class ctlButtonImage;
class ctlFlatCombo;
class ctlNumInc;
class ctlText;

// The controls of one row; the ones the row's kind has not are null.
struct PropertyRow {
    const RowSpec *spec = nullptr;
    QLabel *caption = nullptr;
    ctlText *text = nullptr;       // Text, Colour, Display
    ctlNumInc *number = nullptr;   // Number, Border, the shadow width
    ctlFlatCombo *list = nullptr;  // List, the shadow grade
    ctlButton *dots = nullptr;     // "..." (the button of Button rows)
    ctlButtonImage *swatch = nullptr; // colour swatch, or "Copy From ID"
};

class PropertySection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kButtonWidth = 17;

    PropertySection(const SectionSpec &spec, QWidget *parent);

    const SectionSpec &Spec() const { return m_spec; }
    std::vector<PropertyRow> &Rows() { return m_rows; }
    const std::vector<PropertyRow> &Rows() const { return m_rows; }

    // Fills the lists with their entries in the active language.
    void FillListItems();
    // Places the rows for a section `width` pixels wide whose captions take
    // `captionWidth` pixels, and takes the height of the rows.
    void LayoutRows(int width, int captionWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const SectionSpec &m_spec;
    std::vector<PropertyRow> m_rows;
};

// The caption column of a panel `width` pixels wide: 79 pixels at 168,
// growing less than in proportion, 110 at 300.
int CaptionColumnWidth(int width);

} // namespace qob
