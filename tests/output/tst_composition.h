#pragma once
// Shared by the composition tests: documents built the way the editor loads them, and the
// recording sink searched by text and position.
#include "TestEnv.h"

#include "core/Formats.h"
#include "dossier/DocumentXml.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"
#include "output/PageDeGarde.h"
#include "output/RecordingPageSink.h"
#include "output/UGenerateurEtat.h"
#include "output/UnitStyle.h"

#include <QDir>
#include <functional>
#include <memory>

namespace essai {

constexpr double kLigne = 18 / 34.0; // one HauteurLigne, cm

struct L
{
    QString libelle;
    double quantite = 0;
    QString unite;
    double prix = 0;
    int debut = 0;
    int mois = 0;
};

// A document as the editor holds it after loading it from a dossier.
inline std::unique_ptr<TDocumentEdite> document(Reglages &r, const QString &type, const QList<L> &lignes,
                                         const std::function<void(const NoeudDocument &)> &entete = {})
{
    DocumentXml xml;
    xml.initialise("Dossier");
    const NoeudDossier dossier(xml);
    const NoeudDocument d = dossier.DocumentS().append();
    d.setID(1);
    d.setNumero(QStringLiteral("N-1"));
    d.setTitre(QStringLiteral("Chantier"));
    d.setDate(QDateTime(QDate(2025, 3, 12), QTime(0, 0)));
    d.setTypeDoc(type);
    d.setTauxTVA(20);
    if (entete)
        entete(d);
    for (const L &l : lignes) {
        const NoeudLigneDoc n = d.LignesDoc().append();
        n.setLibelle(l.libelle);
        n.setQuantiteTexte(QString::number(l.quantite));
        n.setUnite(l.unite);
        n.setPU(l.prix);
        n.setAvanceDebut(l.debut);
        n.setAvanceMois(l.mois);
    }
    auto doc = std::make_unique<TDocumentEdite>(r);
    doc->setTypeDocument(type);
    if (!doc->ChargeDocument(dossier, 1))
        qFatal("document de test illisible");
    doc->CalculTotaux();
    return doc;
}

inline QList<L> lignesPrix(int n, double prix = 10)
{
    QList<L> l;
    for (int i = 1; i <= n; ++i)
        l.append({QStringLiteral("Ouvrage %1").arg(i), 1, QStringLiteral("U"), prix});
    return l;
}

// Every text operation of a page whose text or wrapped line equals t.
inline QList<const RecordedOp *> tous(const RecordingPageSink &s, int page, const QString &t)
{
    QList<const RecordedOp *> r;
    for (const RecordedOp &op : s.page(page))
        if (op.isText() && (op.text == t || op.lines.contains(t)))
            r.append(&op);
    return r;
}

// The text operation of a page with that text on that baseline.
inline const RecordedOp *texteA(const RecordingPageSink &s, int page, const QString &t, double y)
{
    for (const RecordedOp *op : tous(s, page, t))
        if (qFuzzyCompare(op->y1, y))
            return op;
    return nullptr;
}

inline int compte(const RecordingPageSink &s, const QString &t)
{
    int n = 0;
    for (int p = 1; p <= s.pageCount(); ++p)
        n += int(tous(s, p, t).size());
    return n;
}

inline bool ligneVerticale(const RecordingPageSink &s, int page, double x, double y1, double y2)
{
    const QList<RecordedOp> &ops = s.page(page);
    for (qsizetype i = 0; i + 1 < ops.size(); ++i)
        if (ops[i].kind == RecordedOp::Kind::MoveTo && ops[i + 1].kind == RecordedOp::Kind::LineTo && qFuzzyCompare(ops[i].x1, x)
            && qFuzzyCompare(ops[i + 1].x1, x) && qFuzzyCompare(ops[i].y1, y1) && qFuzzyCompare(ops[i + 1].y1, y2))
            return true;
    return false;
}

// What every composition test stands on: a private home with its data and images folders,
// the two built-in styles, an empty header page unless a test builds one.
class BaseComposition
{
protected:
    std::unique_ptr<TestHome> m_home;
    TStyle m_styles;
    PageDeGarde m_entete;

    void prepareStyles()
    {
        Formats::definir(Formats::Choix::France);
        m_styles.courant = StyleLigne::titre();
        m_styles.ajoute();
        m_styles.courant = StyleLigne::sousTotal();
        m_styles.ajoute();
    }
    void prepareDossiers()
    {
        m_home = std::make_unique<TestHome>();
        QDir(m_home->path()).mkpath(QStringLiteral("Datas"));
        QDir(m_home->path()).mkpath(QStringLiteral("Images"));
        m_entete = PageDeGarde();
    }

    EntreesEtat entrees(const TDocumentEdite &doc, const Reglages &r) const
    {
        EntreesEtat e;
        e.document = &doc;
        e.champs = ChampsDocument(doc, ClientEtat{QStringLiteral("M."), QStringLiteral("DUPONT")}, r);
        e.entete = &m_entete;
        e.styles = &m_styles;
        e.reglages = r;
        e.cheminDatas = m_home->path() + QStringLiteral("/Datas/");
        e.cheminImages = m_home->path() + QStringLiteral("/Images/");
        return e;
    }

    static RecordingPageSink compose(const EntreesEtat &e, ResultatEtat *resultat = nullptr)
    {
        RecordingPageSink s;
        TGenerateurEtat g;
        const ResultatEtat r = g.Genere(e, s);
        if (resultat)
            *resultat = r;
        return s;
    }
};

} // namespace essai
