#pragma once

#include <QDialog>
#include <QString>

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace Widgets {

// The frame of the program's small fixed-size forms (the password change, the user
// registration): a title bar without close or size buttons, labelled boxes on top, the form's
// own parts below them and its two buttons at the bottom right. The size is fixed to the
// contents once the buttons are placed.
class FormDialog : public QDialog
{
    Q_OBJECT
public:
    FormDialog(const QString &objectName, const QString &title, QWidget *parent);

protected:
    // The labelled boxes, labels aligned to the right.
    QFormLayout *fields() const { return m_fields; }
    // A part below the boxes (a group of choices).
    void addPart(QWidget *part);
    // Places the buttons, the accepting one first, and fixes the size.
    void placeButtons(QPushButton *accepting, QPushButton *cancelling);

private:
    QVBoxLayout *m_outer = nullptr;
    QFormLayout *m_fields = nullptr;
};

} // namespace Widgets
