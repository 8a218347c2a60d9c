#pragma once
#include <QDateTime>

class QDateEdit;
class QHBoxLayout;
class QString;
class QTimeEdit;
class QWidget;

// The moment inputs of the post-it and trace windows: a day (dd/MM/yyyy, with a calendar)
// beside a time to the minute (HH:mm).
class SaisieDateHeure
{
public:
    SaisieDateHeure(QWidget *parent, const QString &nomDate, const QString &nomHeure);

    QDateEdit *date() const { return m_date; }
    QTimeEdit *heure() const { return m_heure; }
    // Both inputs side by side.
    QHBoxLayout *rangee() const;

    // The day and the time of the inputs, seconds at zero.
    QDateTime valeur() const;
    void setValeur(const QDateTime &moment);
    // Today, and now to the minute, by the program's clock.
    void metMaintenant();

private:
    QDateEdit *m_date;
    QTimeEdit *m_heure;
};
