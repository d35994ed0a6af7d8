// The options dialog as a real Qt dialog, bound both ways to TfmOptions.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <functional>
#include <vector>

#include "options/unOptions.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace qtui {

class TQtOptionsDialog;

// A colour swatch: a lowered panel that can be dragged onto another.
class TSwatch : public QFrame {
public:
    TSwatch(TQtOptionsDialog& dialog, options::TPanel& panel, QWidget* parent);
    options::TPanel& Panel() { return FPanel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TQtOptionsDialog& FDialog;
    options::TPanel& FPanel;
    QPoint FPressedAt;
};

// One row of four icon cells of 24 pixels, each icon 4 pixels in; a click selects a column.
class TIconGrid : public QWidget {
public:
    TIconGrid(TQtOptionsDialog& dialog, options::TDrawGrid& grid, QWidget* parent);

    int Count() const;
    int Chosen() const;
    // Chooses the icon of a column, as a click on it does.
    void Choose(int col);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Left and right move the selection, as in a grid of cells.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TQtOptionsDialog& FDialog;
    options::TDrawGrid& FGrid;
};

class TQtOptionsDialog : public QDialog {
public:
    explicit TQtOptionsDialog(TfmOptions& options);

    TfmOptions& Options() { return FOptions; }
    TSwatch* SwatchOfTag(int tag);
    // Runs a handler of the dialog's logic, then shows the controls' state again.
    void Act(const std::function<void()>& handler);
    // Shows the controls' state.
    void Refresh();
    // The help topic of a control, or of the nearest part of the dialog around it that has one;
    // the dialog's own topic where none has.
    int HelpTopicOf(const QWidget* widget) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QWidget* ColoursPage();
    QWidget* OptionsPage();
    QWidget* PresetsPage();
    QWidget* DesktopPage();
    QCheckBox* CheckBox(options::TCheckBox& box, QWidget* parent, int topic);
    // A drop-down list bound to its model, enabled as the model says.
    QComboBox* ComboBox(options::TComboBox& model, QWidget* parent);
    QLineEdit* Edit(options::TEdit& edit, QWidget* parent, int topic);

    TfmOptions& FOptions;
    QTabWidget* FPages = nullptr;
    std::vector<TSwatch*> FSwatches;
    std::vector<std::function<void()>> FRefreshers;
};

} // namespace qtui
