#pragma once
// A data root for the window tests (the template's example dossiers, or none), the user's
// answers, and a way to act on a modal window while the code under test waits for it.
#include "DossiersTest.h"
#include "TestEnv.h"
#include "core/MessagerieTest.h"
#include "core/NavigateurTest.h"

#include "browse/IndexDossiers.h"
#include "browse/ReindexationDossiers.h"
#include "core/Formats.h"
#include "core/UDmFonction.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

class EnvFenetres
{
public:
    // exemples: the data folder starts as the template (three example dossiers), else empty.
    explicit EnvFenetres(bool exemples = true)
    {
        TDMFonction::Options o;
        o.racine = m_home.path() + QStringLiteral("/racine");
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        o.installation = exemples;
        m_fonction = std::make_unique<TDMFonction>(o);
        QDir().mkpath(m_fonction->CheminDossiers);
        QDir().mkpath(m_fonction->CheminArchives);
        Formats::definir(Formats::Choix::France);
        m_fonction->reglages.Confirm = false;
    }

    TDMFonction &fonction() { return *m_fonction; }
    QString dossiers() const { return m_fonction->CheminDossiers; }
    QString archives() const { return m_fonction->CheminArchives; }
    QString exports() const { return m_fonction->CheminExports; }

    // The index rebuilt from the dossier folder.
    void indexe()
    {
        IndexDossiers index;
        QVERIFY(ReindexationDossiers(index).execute().has_value());
    }

    MessagerieTest messagerie;
    NavigateurTest navigateur;

private:
    TestHome m_home;
    std::unique_ptr<TDMFonction> m_fonction;
};

// One document of a test dossier.
inline DocTest piece(const QString &type, const QString &numero, const QString &titre = {}, const QString &date = {},
                     const QString &ht = {}, const QString &taux = QStringLiteral(" 20,00"), const QString &acomptes = {},
                     const QString &retenue = {}, const QString &prorata = {})
{
    DocTest d;
    d.type = type;
    d.numero = numero;
    d.titre = titre;
    d.date = date;
    d.ht = ht;
    d.taux = taux;
    d.acomptes = acomptes;
    d.retenue = retenue;
    d.prorata = prorata;
    return d;
}

// Runs `action` on the first window of type T that becomes the active modal window, once,
// while the watch returned is kept. When the action leaves the window open (a failed check),
// it is closed so that the test goes on.
template <class T>
[[nodiscard]] std::unique_ptr<QTimer> quandOuvert(std::function<void(T *)> action)
{
    auto minuteur = std::make_unique<QTimer>();
    QTimer *m = minuteur.get();
    m->setInterval(5);
    QObject::connect(m, &QTimer::timeout, [m, action] {
        auto *fenetre = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!fenetre || !fenetre->isVisible())
            return;
        m->stop();
        QPointer<T> garde = fenetre;
        action(fenetre);
        if (garde && garde->isVisible())
            garde->reject();
    });
    m->start();
    return minuteur;
}

// A _data function of two cases told apart by one boolean column.
inline void deuxCas(const char *colonne, const char *siVrai, const char *siFaux)
{
    QTest::addColumn<bool>(colonne);
    QTest::newRow(siVrai) << true;
    QTest::newRow(siFaux) << false;
}

// A click, a double click or a right click on a cell of a grid.
inline void clicCellule(QAbstractItemView *vue, int ligne, int colonne, Qt::MouseButton bouton = Qt::LeftButton)
{
    const QRect r = vue->visualRect(vue->model()->index(ligne, colonne));
    QTest::mouseClick(vue->viewport(), bouton, {}, r.center());
}

inline void doubleClicCellule(QAbstractItemView *vue, int ligne, int colonne)
{
    const QPoint p = vue->visualRect(vue->model()->index(ligne, colonne)).center();
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, p);
}

// The texts of the first sheet of a spreadsheet file (inline texts and shared strings).
inline QString texteFeuille(const QString &xlsx)
{
    QString texte;
    for (const char *entree : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QLatin1String(entree)});
        p.waitForFinished(20000);
        texte += QString::fromUtf8(p.readAllStandardOutput());
    }
    return texte;
}

// Number of <row> elements of the first sheet.
inline int lignesFeuille(const QString &xlsx)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    p.waitForFinished(20000);
    return int(p.readAllStandardOutput().count("<row "));
}
