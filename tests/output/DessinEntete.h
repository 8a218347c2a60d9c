/*
 * Walks the elements of a header page in their stored order and turns them into pen, font and draw
 * calls on the sink. Shapes, lines, texts and fields are handled; other kinds draw nothing.
 * Positions and sizes come from the element in centimetres. Field values come from the caller's
 * map, except the page number, which is asked of the sink.
 */
#pragma once
// Draws header page elements through a page sink, the simple way a page composition does,
// so that tests can look at a letterhead on paper. Pictures and text files are left out.
#include "output/PageDeGarde.h"
#include "output/PageSink.h"

#include <QMap>

inline void dessineEntete(PageSink &sink, const PageDeGarde &page, const QMap<int, QString> &champs)
{
    for (const ElementPageDeGarde &e : page.elements()) {
        const double x = e.gaucheCm(), y = e.hautCm(), l = e.largeurCm(), h = e.hauteurCm();
        switch (e.genre) {
        case GenreElement::Shape:
            sink.setPen(couleurDepuisBgr(e.couleurBord), e.epaisseurBord);
            if (e.bordsArrondis)
                sink.roundedRectangle(x, y, x + l, y + h);
            else
                sink.rectangle(x, y, x + l, y + h);
            break;
        case GenreElement::Ligne:
            // The line runs through the middle of the element's box: at half its height when sens
            // is 1, otherwise at half its width.
            sink.setPen(couleurDepuisBgr(e.couleur), e.epaisseur * 2);
            if (e.sens == 1)
                sink.line(x, y + h / 2, x + l, y + h / 2);
            else
                sink.line(x + l / 2, y, x + l / 2, y + h);
            break;
        case GenreElement::Texte:
        case GenreElement::Champ: {
            // A text holding "Texte_" or a field holding "SansNom" is left out.
            if (e.texte.contains(QLatin1String(e.genre == GenreElement::Texte ? "Texte_" : "SansNom")))
                break;
            // A field code absent from the map gives an empty text.
            const QString t = e.genre == GenreElement::Texte ? e.texte
                              : e.codeChamp == 13          ? QString::number(sink.pageNumber())
                                                           : champs.value(e.codeChamp);
            sink.setFont(e.fontSpec());
            const double base = e.ligneDeBaseCm();
            if (e.alignement == 1)
                sink.textRight(x + l, base, t);
            else if (e.alignement == 2)
                sink.textCentered(x + l / 2, base, t);
            else
                sink.textLeft(x, base, t);
            break;
        }
        default:
            break;
        }
    }
}
