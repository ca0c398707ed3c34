#pragma once

#include "resultlist.h"
#include "resultview.h"
#include "valuelabel.h"

#include <QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Files;
}

namespace shell {

class Dialogs;
class ListBox;

// The program's one window: the search line, the result list and the details of the selected
// program. It wires the controls to the result list and shows what the result list tells it.
class TMainRemote : public QWidget, private catalogue::ResultView
{
    Q_OBJECT
public:
    TMainRemote(const platform::Files& files, std::string catalogPath, Dialogs& dialogs,
        QWidget* parent = nullptr);

    void SearchClick();
    void MainClick();
    void SortClick();
    void ExitClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void rowsChanged() override;
    void scrollToTop(std::size_t row) override;
    void showCdLabel(std::string_view text) override;
    void showDescription(std::string_view text) override;
    void showError(std::string_view text) override;
    void showMessage(std::string_view text) override;
    std::optional<std::size_t> selectedRow() const override;

    void createControls();
    void connectHandlers();
    void setUpKeys();
    void setUpAccessibility();
    void placeOnWorkArea();
    // Every handler runs through here, so an error inside one is reported and the program goes on.
    void run(void (TMainRemote::*handler)());

    const platform::Files& m_files;
    const std::string m_catalogPath;
    Dialogs& m_dialogs;
    catalogue::ResultList m_results;

    QLabel* lblCauta;
    QPushButton* btnCauta;
    QCheckBox* DescCheck;
    QPushButton* btnIesire;
    QPushButton* btnSortare;
    QLineEdit* TextCaut;
    QLabel* lblCD;
    QFrame* NumarCD;
    QLabel* txtDescriere;
    QLabel* txtCD;
    ListBox* ListaProg;

    std::unique_ptr<ValueLabel> m_cdLabel;
    std::unique_ptr<ValueLabel> m_descriptionLabel;
    bool m_placedWithFrame = false;
};

}
