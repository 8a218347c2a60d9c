// The bottom of the document: sales conditions, totals, "PAYÉ" stamp, amount in words and
// the quote's signature lines.
#include "CompositionEtat.h"
#include "TextesEtat.h"

#include "core/Montants.h"
#include "core/Utilitaires.h"
#include "editing/DocumentEdite.h"

#include <QFileInfo>

namespace etat {

// The heading is printed even when the document has no conditions. The text stops at 14 cm,
// leaving the right side to the totals, and its font is never smaller than 7 points.
void Composition::dessineConditions()
{
    const double o = m_r.OffsetPied;
    texte(9, QStringLiteral("Conditions générales de ventes :"), 1.0, 24.4 - o, u"B", Alignement::Gauche);
    const QString conditions = m_doc.conditions.trimmed();
    if (conditions.isEmpty())
        return;
    police(policeDocument(std::max(7, m_r.SizeTxtCondition)));
    m_s.textBox(1.0, 24.7 - o, 14.0, developpeConditions(conditions, m_doc.date.date(), m_totaux));
}

void Composition::dessineTotaux()
{
    using G = GrilleTotaux;
    const double o = m_r.OffsetPied;
    int k = 0;
    // Draws one row and moves to the next; a row that is not called for leaves no gap. With
    // OffsetPied 0, the third row (k = 2) has its box from 25.2 to 25.7 and its baseline at 25.6.
    const auto rang = [&](const QString &libelle, double montant) {
        const double haut = 24.2 - o + 0.5 * k, base = 24.6 - o + 0.5 * k;
        plume(4);
        m_s.rectangle(17.5, haut, 20, haut + 0.5);
        texte(10, libelle, 17.4, base, u"B", Alignement::Droite);
        texte(10, montants::texteMonnaie(montant), 19.9, base, u"", Alignement::Droite);
        ++k;
    };
    // " 5%  " after the label when the row has a rate.
    const auto partTaux = [&](G::Ligne l) {
        const double taux = m_totaux.taux(l).value_or(0);
        return taux != 0 ? QLatin1Char(' ') + util::texteGeneral(taux).trimmed() + QStringLiteral("%  ") : QString();
    };
    const bool prixNet = m_entrees.options.prixNet;
    const double tva = m_totaux.montant(G::TVA), acompte = m_totaux.montant(G::Acomptes);
    const double retenue = m_totaux.montant(G::Retenue), prorata = m_totaux.montant(G::Prorata);

    // With prixNet the HT amount itself is labelled "Total TTC:", and the two VAT rows are left
    // out.
    rang(prixNet ? QStringLiteral("Total TTC:") : QStringLiteral("Total HT:"), m_totaux.montant(G::HT));
    if (!prixNet && (tva != 0 || m_r.ToujoursVoirTVA_TTC)) {
        rang(QStringLiteral("TVA ") + util::texteGeneral(m_totaux.taux(G::TVA).value_or(0)) + QStringLiteral("% :"), tva);
        rang(QStringLiteral("Total TTC:"), m_totaux.montant(G::TTC));
    }
    if (acompte != 0 && !m_devis)
        rang(QStringLiteral("Acompte(s):"), acompte);
    if (retenue != 0)
        rang(m_r.RetGar + QStringLiteral(" : ") + partTaux(G::Retenue), retenue);
    if (prorata != 0)
        rang(m_r.cptProrata + QStringLiteral(" : ") + partTaux(G::Prorata), prorata);
    // The remainder is shown only after a deduction. On a quote the deposit does not count: it is
    // a sum requested, printed by dessineMontantEnLettres.
    if ((!m_devis && acompte + retenue + prorata != 0) || (m_devis && retenue + prorata != 0))
        rang(QStringLiteral("Reste à regler:"), m_totaux.montant(G::Reste));
}

// Returns true only when the stamp was really drawn; a quote, a missing file or an unreadable
// image gives false. dessineMontantEnLettres takes such a result to leave out the sum to pay.
bool Composition::dessineTampon()
{
    if (!m_entrees.options.tamponPaye || m_devis)
        return false;
    // The file name is added directly, so cheminImages must end with a separator.
    const QString chemin = m_entrees.cheminImages + QStringLiteral("paye.bmp");
    if (!QFileInfo(chemin).isFile())
        return false;
    QImage image = chargeImage(chemin);
    if (image.isNull())
        return false;
    // The bitmap's transparent colour is the one of its bottom-left pixel.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Read after the conversion to ARGB32, so that it compares directly with the 32-bit pixels of
    // the scan lines. Every pixel of this exact colour becomes transparent, inside the drawing
    // too.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *ligne = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (ligne[x] == transparent)
                ligne[x] = qRgba(0, 0, 0, 0);
    }
    // A fixed place, whatever OffsetPied says.
    m_s.picture(10.0, 24.0, 15.147, 25.911, image);
    return true;
}

// Prints at most one sentence, since the first needs a document that is not a quote and the second
// needs a quote.
void Composition::dessineMontantEnLettres(bool tamponDessine)
{
    using G = GrilleTotaux;
    const double y = 28 - m_r.OffsetPied;
    const auto enLettres = [](double montant) {
        return montants::texteMonnaie(montant) + QStringLiteral(" (") + montantEnMots(montant) + QLatin1Char(')');
    };
    // A credit note is recognised by the first five letters of its printed title, in any case:
    // "Avoir n° 12" counts as one.
    const bool avoir = m_titreImpression.left(5).toUpper() == QStringLiteral("AVOIR");
    if (m_r.VoirTouteLettre && !tamponDessine && !m_devis && !avoir)
        texte(10, QStringLiteral("Reste à régler la somme de : ") + enLettres(m_totaux.montant(G::Reste)), 10.5, y, u"IS",
              Alignement::Centre);
    if (m_devis && m_totaux.montant(G::Acomptes) != 0)
        texte(10, QStringLiteral("Acompte demandé : ") + enLettres(m_totaux.montant(G::Acomptes)), 10.5, y, u"IS",
              Alignement::Centre);
}

// Does not test m_devis itself: the caller decides when these lines belong on the document.
void Composition::dessineSignature()
{
    const double o = m_r.OffsetPied;
    texte(9, m_r.LigneDevis1, 1.0, 25.7 - o, u"B", Alignement::Gauche);
    texte(9, m_r.LigneDevis2, 1.0, 26.2 - o, u"B", Alignement::Gauche);
}

} // namespace etat
