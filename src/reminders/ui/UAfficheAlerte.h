#pragma once
#include <QDialog>

class NotificationsBureau;
class QLabel;
class QPushButton;
struct T_TABLE_ALERTE;

// The window of a reminder that fell due: its motif and moment, "Supprimer cette alerte"
// (answer 1) and "Me le rappeler plus tard" (answer 4, the default). Without border icons,
// above every window, in the middle of the screen.
class TFormAfficheAlerte : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAfficheAlerte(QWidget *parent = nullptr);

    QLabel *texte() const { return m_texte; }
    QLabel *dateHeure() const { return m_dateHeure; }
    QPushButton *boutonSupprimer() const { return m_supprimer; }
    QPushButton *boutonRappel() const { return m_rappel; }

    void remplit(const T_TABLE_ALERTE &alerte);

    // Shows a due reminder as the due check asks: the main window comes up, the reminder
    // shows here (and on the desktop's notifications), three beeps when it asks for sound;
    // the main window goes back behind the others if it was not the one in use. Returns the
    // answer.
    int presente(const T_TABLE_ALERTE &alerte, QWidget *principale);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sonne();

    QLabel *m_texte;
    QLabel *m_dateHeure;
    QPushButton *m_supprimer;
    QPushButton *m_rappel;
    NotificationsBureau *m_notifications;
};
