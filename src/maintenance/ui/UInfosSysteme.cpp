/*
 * Gathers the repairs offered to the user in one dialog, a button for each, and carries them out
 * through the maintenance helpers. Each action asks for confirmation, does its work, reports the
 * outcome and leaves on the first refusal or error. Resetting the settings and restoring a backup
 * replace files that the running program holds in memory, so both finish with termine(), which
 * ends the process on the spot. The file dialog, the connection check and that ending are
 * replaceable functions, shared by all instances. The whole restore is static and needs no
 * instance of this dialog.
 */
#include "UInfosSysteme.h"

#include "UReindexer.h"

#include "browse/IndexDossiers.h"
#include "core/Messagerie.h"
#include "core/SiteWeb.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"
#include "core/ui/Placement.h"
#include "maintenance/Depannage.h"
#include "maintenance/RestaurationSauvegarde.h"
#include "output/ui/UConfigInit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

TDMFonction &fonction()
{
    return TDMFonction::instance();
}

// Same format as in the backup wizard, so that sizes read alike in both.
QString taille(qint64 octets)
{
    return QLocale(QLocale::French).formattedDataSize(octets, 1, QLocale::DataSizeTraditionalFormat);
}

// A link label: underlined while the mouse is over it, opens its page on a click.
class LienWeb : public QLabel
{
public:
    LienWeb(const QString &texte, QString adresse, QWidget *parent)
        : QLabel(texte, parent)
        , m_adresse(std::move(adresse))
    {
        setCursor(Qt::PointingHandCursor);
        // A QLabel takes no focus by default; without this the link could not be reached with Tab
        // and keyPressEvent would not be called.
        setFocusPolicy(Qt::StrongFocus);
        setStyleSheet(QStringLiteral("color: palette(link);"));
        setToolTip(m_adresse);
    }

protected:
    void enterEvent(QEnterEvent *) override { souligne(true); }
    void leaveEvent(QEvent *) override { souligne(false); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Acts on release, and only inside the label, so a press can be abandoned by dragging
        // away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            util::pageWebSiConnecte(m_adresse);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // These keys stop here. Passed on, Enter would reach the dialog, which answers it by
        // clicking its default button.
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            util::pageWebSiConnecte(m_adresse);
        else
            QLabel::keyPressEvent(e);
    }

private:
    void souligne(bool oui)
    {
        QFont f = font();
        f.setUnderline(oui);
        setFont(f);
    }
    QString m_adresse;
};

} // namespace

// Both spellings of the extension are listed for file systems that tell upper from lower case.
std::function<QString(QWidget *, const QString &)> TFormInfosSysteme::choisisSauvegarde = [](QWidget *parent, const QString &depart) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Choisissez une sauvegarde"), depart,
                                        QStringLiteral("Sauvegarde ORV (*.kmr *.KMR)"));
};
std::function<bool()> TFormInfosSysteme::connecte = [] { return util::connecte(); };
// _Exit runs no destructors and no exit handlers. Whatever must be kept has to be written, and
// messages shown, before the call.
std::function<void()> TFormInfosSysteme::termine = [] { std::_Exit(0); };

TFormInfosSysteme::TFormInfosSysteme(QWidget *parent)
    : QDialog(parent)
    , configureEntreprise([](QWidget *p) { TFormConfigInit::execute(p); })
    , adressePageVierge(siteweb::page(QStringLiteral("/ORV/PageDeGarde.xml")))
{
    setObjectName(QStringLiteral("FormInfosSysteme"));
    setWindowTitle(QStringLiteral("Assistant de dépannages"));
    auto *avant = new QLabel(QStringLiteral("Avant d'effectuer un dépannage, veuillez consulter la page suivante :"), this);
    avant->setWordWrap(true);
    const QString page = siteweb::page(QStringLiteral("/redir/depannages"));
    auto *lien = new LienWeb(QStringLiteral("Les dépannages courants sur notre site"), page, this);
    lien->setObjectName(QStringLiteral("LinkLabel1"));
    lien->setAccessibleName(lien->text());

    auto *v = new QVBoxLayout(this);
    v->addWidget(avant);
    v->addWidget(lien);
    v->addSpacing(8);
    v->addWidget(bouton(QStringLiteral("Bt_restoreDefaultParam"), QStringLiteral("1/ Rétablir le paramètrage par  défaut"),
                        &TFormInfosSysteme::Bt_restoreDefaultParamClick));
    v->addWidget(bouton(QStringLiteral("Bt_RestoreEntete"), QStringLiteral("2/ Rechargement de page de d'entête vierge"),
                        &TFormInfosSysteme::Bt_RestoreEnteteClick));
    v->addWidget(bouton(QStringLiteral("BT_EnteteDepuisSauvegarde"),
                        QStringLiteral("3/ Rechargement de page de d'entête vierge depuis une sauvegarde"),
                        &TFormInfosSysteme::BT_EnteteDepuisSauvegardeClick));
    v->addWidget(bouton(QStringLiteral("Bt_Reindexer"), QStringLiteral("4/ Reindexation des documents"), &TFormInfosSysteme::Bt_ReindexerClick));
    v->addWidget(bouton(QStringLiteral("Bt_RestaurerSauvegarde"), QStringLiteral("5/ Restaurer une sauvegarde"),
                        &TFormInfosSysteme::Bt_RestaurerSauvegardeClick));
    v->addStretch();
    auto *fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    fermer->setObjectName(QStringLiteral("BtAnnuler"));
    fermer->setAccessibleName(QStringLiteral("Fermer"));
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(fermer);
    v->addLayout(bas);
}

// Builds one repair button, with its caption also serving as accessible name, and ties it to a
// member function of this dialog.
QPushButton *TFormInfosSysteme::bouton(const QString &nom, const QString &texte, void (TFormInfosSysteme::*action)())
{
    auto *b = new QPushButton(texte, this);
    b->setObjectName(nom);
    b->setAccessibleName(texte);
    // Keeps Enter from starting a repair: in a dialog, push buttons are otherwise candidates for
    // the default button.
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
    connect(b, &QPushButton::clicked, this, action);
    return b;
}

// Used both when there is no connection and when the download itself fails, which is why it names
// two possible causes.
QString TFormInfosSysteme::messageHorsLigne()
{
    return QStringLiteral("Téléchargement impossible, vous n'êtes pas connecté à Internet ou l'antivirus bloque l'accès");
}

void TFormInfosSysteme::Bt_restoreDefaultParamClick()
{
    Messagerie &m = Messagerie::courante();
    if (!m.confirmationOuiNon(QStringLiteral("Confirmez la restauration du parametrage par défaut (devis et factures non impactées)")))
        return;
    QString erreur;
    // If the file cannot be written, the program carries on with its current settings; it ends
    // only after a successful write.
    if (!depannage::ecritParametrageDefaut(fonction().cheminSettingsIni(), &erreur)) {
        m.erreur(erreur);
        return;
    }
    m.information(QStringLiteral("Opération effectuée. Le programme va se terminer. Vous devrez le relancer"));
    termine();
}

void TFormInfosSysteme::Bt_RestoreEnteteClick()
{
    Messagerie &m = Messagerie::courante();
    if (!m.confirmationOuiNon(QStringLiteral("Confirmez la restauration d'une page d'entête vierge ?")))
        return;
    QString erreur;
    // When this is false the download is skipped and `erreur` stays empty, which selects the
    // shorter message below.
    bool ok = connecte();
    if (ok) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The file name is appended directly, so CheminDatas has to end with a separator.
        ok = depannage::telecharge(adressePageVierge, fonction().CheminDatas + QStringLiteral("PageDeGarde.xml"), &erreur);
        // Restored before any message appears, on success and failure alike, so that the wait
        // cursor does not stay over the message.
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        // The header page in place is left as it was.
        m.bip();
        m.erreur(erreur.isEmpty() ? messageHorsLigne() : messageHorsLigne() + QStringLiteral("\n\n") + erreur);
        return;
    }
    m.information(QStringLiteral("Restauration du fichier terminé. Vous allez maintenant saisir vos informations d'entreprise"));
    // An instance may have this left empty; calling an empty std::function would throw.
    if (configureEntreprise)
        configureEntreprise(this);
}

// Starts in the folder last used by the backup wizard if it still exists, otherwise in the home
// folder. Returns an empty string both on cancel and when the choice is not an existing file, so
// callers have one case to test.
QString TFormInfosSysteme::choisitArchive(QWidget *parent)
{
    const QString dernier = fonction().litReglage(QStringLiteral("Backup"), QStringLiteral("Path"));
    const QString choisi = choisisSauvegarde(parent, !dernier.isEmpty() && QFileInfo(dernier).isDir() ? dernier : QDir::homePath());
    return !choisi.isEmpty() && QFileInfo(choisi).isFile() ? choisi : QString();
}

void TFormInfosSysteme::BT_EnteteDepuisSauvegardeClick()
{
    Messagerie &m = Messagerie::courante();
    if (!m.confirmationOuiNon(QStringLiteral("Confirmez la restauration d'une page d'entête depuis une de vos sauvegardes ?")))
        return;
    const QString archive = choisitArchive(this);
    if (archive.isEmpty())
        return;
    QString erreur;
    // Three outcomes: no value is a failure, 0 means the archive was read but holds no such page,
    // and a higher count means the page was extracted.
    const std::optional<int> extraits =
        RestaurationSauvegarde::extraitNommes(archive, fonction().CheminDonnees, QStringLiteral("PageDeGarde.xml"), &erreur);
    if (!extraits)
        m.erreur(erreur);
    else if (*extraits == 0)
        m.avertissement(QStringLiteral("Cette sauvegarde ne contient pas de page d'entête (PageDeGarde.xml) : la page actuelle est conservée."));
    else
        m.information(QStringLiteral("Opération effectuée."));
}

void TFormInfosSysteme::Bt_ReindexerClick()
{
    if (!Messagerie::courante().confirmationOuiNon(
            QStringLiteral("Confirmez la reinxation du fichier des clients (devis et factures non impactées)")))
        return;
    // Declared before the window that works on it, so it is destroyed after it. With no index file
    // yet, the window receives an index into which nothing was loaded.
    IndexDossiers index;
    if (QFileInfo::exists(index.chemin()))
        index.charge();
    TFormReindexer fenetre(index, this);
    fenetre.exec();
    // Said only when the index was rebuilt: "Sortir" leaves it as it was.
    if (fenetre.bilan())
        Messagerie::courante().information(QStringLiteral("Reindexation terminée."));
}

// Lists the archive without extracting it, so that a refusal or an unreadable file is known before
// any data is touched. True means that the user chose Restaurer.
bool TFormInfosSysteme::confirmeRestauration(const QString &archive)
{
    Messagerie &m = Messagerie::courante();
    QString erreur;
    const std::optional<QList<EntreeSauvegarde>> entrees = RestaurationSauvegarde::liste(archive, &erreur);
    if (!entrees) {
        m.erreur(erreur);
        return false;
    }
    int fichiers = 0;
    qint64 octets = 0;
    QStringList details, refus;
    for (const EntreeSauvegarde &e : *entrees) {
        // Checked before the filter below, so folders and entries outside the data count too. One
        // refused entry blocks the whole restore, and all of them are gathered to be shown
        // together.
        if (!e.refus.isEmpty())
            refus << QStringLiteral("%1 : %2").arg(e.nom, e.refus);
        // Left out of the count, the total and the details. One folder, two data files of 1024 and
        // 2048 bytes and one entry outside the data are announced as 2 files and 3072 bytes.
        if (e.dossier || RestaurationSauvegarde::horsDonnees(e.chemin))
            continue;
        ++fichiers;
        octets += e.taille;
        details << QStringLiteral("%1   (%2)").arg(e.nom, taille(e.taille));
    }
    if (!refus.isEmpty()) {
        m.erreur(QStringLiteral("Cette sauvegarde ne peut pas être restaurée : des éléments sortiraient du dossier des données.\n\n")
                 + refus.join(QLatin1Char('\n')));
        return false;
    }
    Messagerie::Tache t;
    t.titre = QStringLiteral("Restaurer une sauvegarde");
    t.instruction = QStringLiteral("Restaurer la sauvegarde %1 ?").arg(QFileInfo(archive).fileName());
    t.contenu = QStringLiteral("Elle contient %1 fichier(s), %2.\n\nLes données actuelles ne sont pas effacées : le dossier %3 "
                               "est d'abord renommé avec la date et l'heure. Tous les autres postes doivent avoir quitté Ordival.")
                    .arg(fichiers)
                    .arg(taille(octets), QDir::toNativeSeparators(QDir::cleanPath(fonction().CheminDonnees)));
    t.details = details.join(QLatin1Char('\n'));
    t.libelleDetails = QStringLiteral("Voir le contenu");
    t.libelleMasquerDetails = QStringLiteral("Masquer le contenu");
    t.boutons = {QStringLiteral("Restaurer"), QStringLiteral("Annuler")};
    // Position of Annuler in `boutons`, so that the default answer is not the restore.
    t.defaut = 1;
    t.avertissement = true;
    // 0 is the position of Restaurer; every other answer counts as a refusal.
    return m.tache(t) == 0;
}

void TFormInfosSysteme::Bt_RestaurerSauvegardeClick()
{
    restaureSauvegarde(this);
}

void TFormInfosSysteme::restaureSauvegarde(QWidget *parent)
{
    Messagerie &m = Messagerie::courante();
    // Tested before the file dialog, so the user does not pick an archive for nothing.
    if (fonction().modeReseau()) {
        m.information(QStringLiteral("la restauration n'est possible que sur le serveur !"));
        return;
    }
    const QString archive = choisitArchive(parent);
    if (archive.isEmpty() || !confirmeRestauration(archive))
        return;

    // The empty label means no cancel button: once started, the restore is not interrupted from
    // this window.
    QProgressDialog avancement(QStringLiteral("Restauration en cours..."), QString(), 0, 100, parent);
    avancement.setObjectName(QStringLiteral("ProgressRestauration"));
    avancement.setWindowTitle(QStringLiteral("Restaurer une sauvegarde"));
    // With a modal progress dialog, setValue() also processes events. That keeps it painted while
    // execute() occupies this thread, and the modality blocks input to the parent window
    // meanwhile.
    avancement.setWindowModality(Qt::WindowModal);
    avancement.setMinimumDuration(300);
    QElapsedTimer horloge;
    horloge.start();
    RestaurationSauvegarde restauration;
    restauration.progression = [&](qint64 fait, qint64 total) {
        // At most one update every 40 ms, since each one runs the event loop. Calls in between are
        // dropped, possibly the last one too, so the bar may not reach 100.
        if (horloge.elapsed() < 40)
            return;
        horloge.restart();
        avancement.setValue(total > 0 ? int(fait * 100 / total) : 0);
    };
    QString erreur;
    const std::optional<BilanRestauration> bilan = restauration.execute(archive, fonction().CheminDonnees, &erreur);
    // Closes the progress window on success and failure alike, before a message is shown.
    avancement.reset();
    if (!bilan) {
        m.bip();
        m.erreur(erreur);
        return;
    }
    QString t = QStringLiteral("Sauvegarde restaurée : %1 fichier(s), %2.").arg(bilan->fichiers).arg(taille(bilan->octets));
    // Empty when no former data folder was set aside; the message then does not mention one.
    if (!bilan->ancien.isEmpty())
        t += QStringLiteral("\nLes données précédentes sont conservées dans %1.").arg(QDir::toNativeSeparators(bilan->ancien));
    // Lists the program keeps in memory (post-it, traces, catalogue) belong to the former data:
    // the program ends without writing them. The settings file is not part of a restore, so
    // the settings of this session are kept first.
    QString erreurReglages;
    // A failure here does not hold back the end of the program: its text joins the final message,
    // the last one the user sees.
    if (!fonction().sauveReglages(&erreurReglages))
        t += QStringLiteral("\n\n") + erreurReglages;
    m.information(t + QStringLiteral("\n\nLe programme va se terminer. Vous devrez le relancer"));
    termine();
}

void TFormInfosSysteme::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(520, 380));
    QDialog::showEvent(event);
}

void TFormInfosSysteme::done(int resultat)
{
    // Saved before the base class hides the window; accept() and reject() both pass through
    // done().
    sauvePlacement(this, true);
    QDialog::done(resultat);
}
