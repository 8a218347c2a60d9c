#pragma once
#include <QMainWindow>

// The main window of the program.
class TFormMainORV : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormMainORV(QWidget *parent = nullptr);
    ~TFormMainORV() override;

    // Brings the window to the front, restoring it when minimised (a second start asked for it).
    void viensDevant();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_placementRestaure = false;
};
