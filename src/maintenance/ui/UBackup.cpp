/*
 * Takes the user through a backup in a modal dialog whose pages sit in a stacked widget: folder,
 * archive name, progress, result. lance() is the way in; it handles the refusals, runs the dialog
 * and purges old copies afterwards. The backup itself runs on the interface thread, inside
 * BtnExecuterClick, and its progress callback pumps the event loop so that the window can still
 * react. Two flags link the two sides: m_enCours holds while the backup is running, and m_annule
 * is the request to stop, which the backup polls through a callback. Because of that pumping,
 * slots here can be entered while the backup is still on the call stack.
 */
#include "UBackup.h"

#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/ui/Icones.h"
#include "core/ui/Placement.h"
#include "directories/RepertoireClients.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Settings section for the last folder (Path) and the reminder date (Date). The repair window
// reads Path under the same section name as a literal, so the two must change together.
const QString sectionBackup = QStringLiteral("Backup");

// Steps of 1024 with one decimal, in French notation whatever the system locale: 1536 bytes gives
// 1,5 of the next unit.
QString taille(qint64 octets)
{
    return QLocale(QLocale::French).formattedDataSize(octets, 1, QLocale::DataSizeTraditionalFormat);
}

QLabel *texte(const QString &t, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    l->setWordWrap(true);
    return l;
}

// The layout of the steps before the last: what the step is about, what it asks, then its
// buttons at the bottom, `gauche` (if any) on the left and `droite` on the right.
void disposeEtape(QWidget *page, QLabel *titre, QLayout *milieu, QWidget *gauche, QWidget *droite)
{
    auto *bas = new QHBoxLayout;
    if (gauche)
        bas->addWidget(gauche);
    // The stretch stands even without a left button, so `droite` keeps to the right edge.
    bas->addStretch();
    bas->addWidget(droite);
    auto *v = new QVBoxLayout(page);
    v->addWidget(titre);
    v->addLayout(milieu);
    v->addStretch();
    v->addLayout(bas);
}
} // namespace

// Gives an empty string when the user cancels, which BtnLocaliserClick takes as "no change".
std::function<QString(QWidget *, const QString &)> TFormBackup::choisisDossier = [](QWidget *parent, const QString &depart) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Prècisez un emplacement"), depart);
};

TFormBackup::TFormBackup(SauvegardeDonnees::Source source, QWidget *parent)
    : QDialog(parent)
    , m_source(std::move(source))
    , m_etapes(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("FormBackup"));
    setWindowTitle(QStringLiteral("Assistant de sauvegarde"));
    setMinimumSize(520, 300);
    // The pages must be added in the order of the Etape enum: setCurrentIndex(Nom) and etape() use
    // its values directly as stack indexes.
    m_etapes->addWidget(pagePlace());
    m_etapes->addWidget(pageNom());
    m_etapes->addWidget(pageExecution());
    m_etapes->addWidget(pageFinal());
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_etapes);

    // The remembered folder may be gone, for instance a USB stick that was unplugged; the wizard
    // then starts with no folder and Continuer disabled. This has to follow pagePlace(), which
    // creates the label and button that montreDossier() updates.
    const QString dernier = TDMFonction::instance().litReglage(sectionBackup, QStringLiteral("Path"));
    montreDossier(!dernier.isEmpty() && QFileInfo(dernier).isDir() ? dernier : QString());
}

void TFormBackup::nomme(QWidget *w, const QString &nom, const QString &accessible)
{
    w->setObjectName(nom);
    w->setAccessibleName(accessible);
}

QWidget *TFormBackup::pagePlace()
{
    // Created without a parent: the stacked widget takes ownership when the constructor adds the
    // page. The same holds for the other pages.
    auto *page = new QWidget;
    m_emplacement = new QLabel(page);
    m_emplacement->setFrameShape(QFrame::StyledPanel);
    m_emplacement->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_localiser = new QToolButton(page);
    m_localiser->setIcon(icones::icone(QStringLiteral("dossier-ouvrir")));
    m_localiser->setText(QStringLiteral("&Parcourir..."));
    m_localiser->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    nomme(m_localiser, QStringLiteral("BtnLocaliser"), QStringLiteral("Parcourir"));
    m_continuer = new QPushButton(QStringLiteral("&Continuer"), page);
    nomme(m_continuer, QStringLiteral("BtnContinuer"), QStringLiteral("Continuer"));
    m_continuer->setDefault(true);
    connect(m_localiser, &QToolButton::clicked, this, &TFormBackup::BtnLocaliserClick);
    connect(m_continuer, &QPushButton::clicked, this, &TFormBackup::BtnContinuerClick);

    auto *titre = texte(QStringLiteral("Étape 1 sur 3 : où enregistrer la sauvegarde ?\n\n"
                                       "Choisissez une clé USB, un disque externe ou un dossier du réseau : "
                                       "une sauvegarde laissée sur le même disque que les données ne protège pas d'une panne du disque."), page);
    titre->setObjectName(QStringLiteral("LbPlace"));
    auto *ligne = new QHBoxLayout;
    ligne->addWidget(m_emplacement, 1);
    ligne->addWidget(m_localiser);
    disposeEtape(page, titre, ligne, nullptr, m_continuer);
    return page;
}

QWidget *TFormBackup::pageNom()
{
    auto *page = new QWidget;
    m_nom = new QLineEdit(page);
    auto *libelle = new QLabel(QStringLiteral("&Nom de la sauvegarde :"), page);
    libelle->setBuddy(m_nom);
    nomme(m_nom, QStringLiteral("EdNom"), QStringLiteral("Nom de la sauvegarde"));
    auto *extension = new QLabel(SauvegardeDonnees::extension(), page);
    m_retour = new QPushButton(QStringLiteral("&Retour"), page);
    nomme(m_retour, QStringLiteral("BtnRetour"), QStringLiteral("Retour"));
    m_executer = new QPushButton(QStringLiteral("&Executer"), page);
    nomme(m_executer, QStringLiteral("BtnExecuter"), QStringLiteral("Executer"));
    m_executer->setDefault(true);
    // A name made of spaces counts as empty. setText() also emits textChanged, so the name
    // proposed by BtnContinuerClick sets the button's state too.
    connect(m_nom, &QLineEdit::textChanged, this, [this](const QString &t) { m_executer->setEnabled(!t.trimmed().isEmpty()); });
    connect(m_retour, &QPushButton::clicked, this, &TFormBackup::BtnRetourClick);
    connect(m_executer, &QPushButton::clicked, this, &TFormBackup::BtnExecuterClick);

    auto *titre = texte(QStringLiteral("Étape 2 sur 3 : le nom de l'archive.\n\n"
                                       "Une sauvegarde du même nom déjà présente à cet emplacement sera remplacée."), page);
    auto *ligne = new QHBoxLayout;
    ligne->addWidget(libelle);
    ligne->addWidget(m_nom, 1);
    ligne->addWidget(extension);
    disposeEtape(page, titre, ligne, m_retour, m_executer);
    return page;
}

QWidget *TFormBackup::pageExecution()
{
    auto *page = new QWidget;
    m_barre = new QProgressBar(page);
    // A percentage, as computed in avance().
    m_barre->setRange(0, 100);
    nomme(m_barre, QStringLiteral("ProgressBar1"), QStringLiteral("Avancement de la sauvegarde"));
    m_etat = new QLabel(page);
    m_etat->setObjectName(QStringLiteral("LbEtat"));
    m_annuler = new QPushButton(QStringLiteral("&Annuler"), page);
    nomme(m_annuler, QStringLiteral("BtnAnnuler"), QStringLiteral("Annuler"));
    connect(m_annuler, &QPushButton::clicked, this, &TFormBackup::BtnAnnulerClick);
    auto *avancement = new QVBoxLayout;
    avancement->addWidget(m_barre);
    avancement->addWidget(m_etat);
    disposeEtape(page, texte(QStringLiteral("Étape 3 sur 3 : sauvegarde en cours, les données sont copiées puis relues."), page),
                 avancement, nullptr, m_annuler);
    return page;
}

QWidget *TFormBackup::pageFinal()
{
    auto *page = new QWidget;
    auto *succes = texte(QStringLiteral("Sauvegarde exécutée avec succès... "), page);
    succes->setObjectName(QStringLiteral("LbSucces"));
    succes->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Left empty here; montreFinal() fills it once there is a result.
    m_resume = texte(QString(), page);
    m_resume->setObjectName(QStringLiteral("LbResume"));
    m_resume->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_compression = new QProgressBar(page);
    m_compression->setOrientation(Qt::Vertical);
    m_compression->setRange(0, 100);
    m_compression->setFixedWidth(36);
    // The figure is shown in m_taux instead, because the bar stops at 100 while the real rate can
    // go above it.
    m_compression->setTextVisible(false);
    m_compression->setStyleSheet(QStringLiteral("QProgressBar { background: #1F3A93; border: 1px solid #13235A; }"
                                                "QProgressBar::chunk { background: #F4D03F; }"));
    nomme(m_compression, QStringLiteral("TGaugeKMR"), QStringLiteral("Compression"));
    auto *legende = new QLabel(QStringLiteral("Compression"), page);
    m_taux = new QLabel(page);
    m_taux->setObjectName(QStringLiteral("LbTaux"));
    m_quitter = new QPushButton(QStringLiteral("&Quitter"), page);
    nomme(m_quitter, QStringLiteral("BtnQuitter"), QStringLiteral("Quitter"));
    m_quitter->setDefault(true);
    // accept() ends in done(), like every other way of closing the dialog.
    connect(m_quitter, &QPushButton::clicked, this, &TFormBackup::accept);
    auto *jauge = new QVBoxLayout;
    jauge->addWidget(m_compression, 1, Qt::AlignHCenter);
    jauge->addWidget(m_taux, 0, Qt::AlignHCenter);
    jauge->addWidget(legende, 0, Qt::AlignHCenter);
    auto *textes = new QVBoxLayout;
    textes->addWidget(succes);
    textes->addWidget(m_resume);
    textes->addStretch();
    auto *haut = new QHBoxLayout;
    haut->addLayout(textes, 1);
    haut->addLayout(jauge);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(m_quitter);
    auto *v = new QVBoxLayout(page);
    v->addLayout(haut, 1);
    v->addLayout(bas);
    return page;
}

TFormBackup::Etape TFormBackup::etape() const
{
    return Etape(m_etapes->currentIndex());
}

// The one place where m_dossier changes, so that the stored folder, the text shown and the state
// of Continuer agree. The folder is kept with Qt's separators; native ones are for display. An
// empty folder shows the prompt and disables Continuer.
void TFormBackup::montreDossier(const QString &dossier)
{
    m_dossier = dossier;
    const QString t = dossier.isEmpty() ? QStringLiteral("Aucun emplacement de defini. Selectionnez-en un ->") : QDir::toNativeSeparators(dossier);
    m_emplacement->setText(t);
    nomme(m_emplacement, QStringLiteral("LbEmplacement"), t);
    m_continuer->setEnabled(!dossier.isEmpty());
}

void TFormBackup::BtnLocaliserClick()
{
    const QString choisi = choisisDossier(this, m_dossier.isEmpty() ? QDir::homePath() : m_dossier);
    // Cancelling, or choosing something that is not a folder, keeps the former choice.
    if (choisi.isEmpty() || !QFileInfo(choisi).isDir())
        return;
    montreDossier(QDir::cleanPath(choisi));
    // Remembered at once, so the choice survives even if the wizard is then abandoned.
    TDMFonction::instance().ecritReglage(sectionBackup, QStringLiteral("Path"), m_dossier);
}

void TFormBackup::BtnContinuerClick()
{
    if (m_dossier.isEmpty())
        return;
    // The name is proposed afresh on each passage, so one typed before going back with Retour is
    // replaced. It is selected whole so that typing overwrites it.
    m_nom->setText(SauvegardeDonnees::nomParDefaut(m_source.nomProgramme, QDateTime::currentDateTime()));
    m_nom->selectAll();
    m_etapes->setCurrentIndex(Nom);
    m_nom->setFocus();
}

void TFormBackup::BtnRetourClick()
{
    m_etapes->setCurrentIndex(Place);
}

void TFormBackup::avance(qint64 fait, qint64 total)
{
    // Multiplied in 64 bits before the division, then narrowed: 50 of 200 gives 25. A total of
    // zero shows 0 instead of dividing by it.
    m_barre->setValue(total > 0 ? int(fait * 100 / total) : 0);
    // The window is repainted and answers (the cancel button) a few times a second.
    if (m_horloge.elapsed() - m_derniereMaj >= 40) {
        m_derniereMaj = m_horloge.elapsed();
        const QString t = QStringLiteral("%1 sur %2").arg(taille(fait), taille(total));
        m_etat->setText(t);
        m_etat->setAccessibleName(t);
        // Clicks are delivered here, while execute() is still running: this is how
        // BtnAnnulerClick, reject() and closeEvent() get to set m_annule. Without this call a
        // cancel would wait until the backup had ended.
        QCoreApplication::processEvents();
    }
}

void TFormBackup::BtnExecuterClick()
{
    // Blocks a second start from an event delivered during the run.
    if (m_enCours || m_nom->text().trimmed().isEmpty())
        return;
    m_enCours = true;
    // Cleared along with the former result, since a flag left from a cancelled attempt would ask
    // the new one to stop from its first poll.
    m_annule = false;
    m_bilan.reset();
    m_barre->setValue(0);
    m_etat->clear();
    m_etapes->setCurrentIndex(Execution);
    m_horloge.start();
    // Must go back to zero with the clock. If 5000 were left from an earlier run, a new elapsed
    // time of 100 would give -4900, and the window would not refresh until the clock had passed
    // 5040.
    m_derniereMaj = 0;
    SauvegardeDonnees sauvegarde(m_source);
    sauvegarde.progression = [this](qint64 fait, qint64 total) { avance(fait, total); };
    sauvegarde.annule = [this] { return m_annule; };
    QString erreur;
    // Blocks until the archive is finished, cancelled or failed; no value means one of the last
    // two.
    m_bilan = sauvegarde.execute(m_dossier, m_nom->text(), &erreur);
    // Lowered before any message or page change, so that the dialog can be closed again.
    m_enCours = false;
    // The result decides, not m_annule: a cancel that comes too late still leads to the final
    // page. Otherwise the name page returns with its text intact for another try, and the error is
    // shown unless the user asked for the stop.
    if (!m_bilan) {
        m_etapes->setCurrentIndex(Nom);
        if (!m_annule) {
            Messagerie::courante().bip();
            Messagerie::courante().erreur(erreur);
        }
        return;
    }
    m_barre->setValue(100);
    montreFinal(*m_bilan);
}

void TFormBackup::montreFinal(const BilanSauvegarde &bilan)
{
    // The texts go in through a single arg() call, so a "%4" inside the archive path is not taken
    // for a placeholder.
    QString t = QStringLiteral("%1 fichier(s), %2, sauvegardés dans %3.\nL'archive (%4) a été relue et vérifiée.")
                    .arg(bilan.fichiers)
                    .arg(taille(bilan.octets), QDir::toNativeSeparators(bilan.archive), taille(bilan.tailleArchive));
    if (!bilan.liensIgnores.isEmpty())
        t += QStringLiteral("\nLiens symboliques non sauvegardés : %1").arg(bilan.liensIgnores.join(QStringLiteral(", ")));
    m_resume->setText(t);
    m_resume->setAccessibleName(t);
    // Archive size as a percentage of the data size: 30 MB for 120 MB gives 25. Very small data
    // can give more than 100, say 130; the label then shows 130 and the bar 100, since
    // QProgressBar ignores a value outside its range.
    const int taux = bilan.tailleDonnees > 0 ? int(std::lround(double(bilan.tailleArchive) * 100.0 / double(bilan.tailleDonnees))) : 0;
    m_compression->setValue(std::min(taux, 100));
    m_taux->setText(QStringLiteral("%1 %").arg(taux));
    m_compression->setAccessibleDescription(m_taux->text());
    m_etapes->setCurrentIndex(Final);
    m_quitter->setFocus();
}

void TFormBackup::BtnAnnulerClick()
{
    // Just raises the flag; the page changes once execute() has returned.
    m_annule = true;
}

// Also reached by the Escape key. During a run the dialog stays open, and the user has to close it
// again after the stop.
void TFormBackup::reject()
{
    // Closing while the archive is written stops it first; the earlier archive stays whole.
    if (m_enCours) {
        m_annule = true;
        return;
    }
    QDialog::reject();
}

void TFormBackup::closeEvent(QCloseEvent *event)
{
    if (m_enCours) {
        m_annule = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormBackup::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(560, 320));
    QDialog::showEvent(event);
}

// accept() and reject() both come through here, so a cancelled wizard records today's date as
// well. The placement is saved first, while the window is still on screen.
void TFormBackup::done(int resultat)
{
    sauvePlacement(this, true);
    // However the wizard ends, the reminder waits for its next 15 days.
    TDMFonction &f = TDMFonction::instance();
    f.reglages.DateBackup = numeroJour(QDate::currentDate());
    f.ecritReglage(sectionBackup, QStringLiteral("Date"), QString::number(f.reglages.DateBackup));
    QDialog::done(resultat);
}

void TFormBackup::lance(QWidget *parent, bool dossierOuvert)
{
    TDMFonction &f = TDMFonction::instance();
    QString erreur;
    // Done before the refusals, so the copy is written even when no backup follows. A failure
    // warns without stopping the rest.
    if (!RepertoireClients::ecritCopieSauvegarde(f.CheminDatas, &erreur))
        Messagerie::courante().avertissement(erreur);
    if (f.modeReseau()) {
        Messagerie::courante().information(QStringLiteral("la sauvegarde n'est possible que sur le serveur !"));
        return;
    }
    if (dossierOuvert) {
        Messagerie::courante().information(QStringLiteral("Commencez par fermer le dossier courant pour éxecuter une sauvegarde"));
        return;
    }
    {
        TFormBackup assistant({f.CheminDonnees, f.cheminSettingsIni(), QStringLiteral("ORV"), f.VersionProgramme}, parent);
        assistant.exec();
    }
    // Reads back the date that done() has stored; today stands in if the entry is missing.
    f.reglages.DateBackup = f.litReglage(sectionBackup, QStringLiteral("Date"), QString::number(numeroJour(QDate::currentDate()))).toInt();
    // Runs whether the wizard finished or was cancelled.
    SauvegardeDonnees::purgeCopiesSecurite(f.CheminBackup, QDate::currentDate());
}
