#pragma once
#include <QWidget>

class QLabel;

// The splash window: product picture, version and the maker's two links.
// A click on the picture closes it; it is deleted when closed.
class TFormSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TFormSplash(const QString &version, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *lienLabel(const QString &texte, const QString &objet, const QString &url);
    QString m_version;
};
