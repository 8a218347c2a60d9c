#pragma once
#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

// "Assistant de dépannages": repairs a user can make alone, each confirmed first: the default
// settings, a blank header page from the maker's site or from a backup, the reindexing of the
// dossiers, and the restore of a whole backup. Opened only while no dossier is open; created
// for one use, shown modally and destroyed.
class TFormInfosSysteme : public QDialog
{
    Q_OBJECT
public:
    explicit TFormInfosSysteme(QWidget *parent = nullptr);

    // What the window calls outside itself; the tests replace them.
    // The open dialog for a backup archive, starting in that folder; empty when cancelled.
    static std::function<QString(QWidget *parent, const QString &depart)> choisisSauvegarde;
    // Whether the computer is connected (the download is not tried otherwise).
    static std::function<bool()> connecte;
    // Ends the program at once, without its normal shutdown (the settings in memory must not
    // be written back over what was just put in the file).
    static std::function<void()> termine;
    // The company information window, after a blank header page came in.
    std::function<void(QWidget *parent)> configureEntreprise;
    // Where the blank header page is downloaded from.
    QUrl adressePageVierge;

    void Bt_restoreDefaultParamClick();
    void Bt_RestoreEnteteClick();
    void BT_EnteteDepuisSauvegardeClick();
    void Bt_ReindexerClick();
    void Bt_RestaurerSauvegardeClick();

    // The restore of a whole backup (also the main window's "Restaurer"): the archive chosen,
    // what it holds shown and confirmed, the restore, then the end of the program. Refused in
    // network mode.
    static void restaureSauvegarde(QWidget *parent);

    static QString messageHorsLigne();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    QPushButton *bouton(const QString &nom, const QString &texte, void (TFormInfosSysteme::*action)());
    static QString choisitArchive(QWidget *parent);
    static bool confirmeRestauration(const QString &archive);
};
