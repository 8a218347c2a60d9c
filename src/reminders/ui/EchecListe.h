#pragma once
#include "core/Messagerie.h"

#include <QChar>
#include <QString>

// A confirmed add ('A'), edit ('E') or delete ('S') that found nothing to act on: a beep and
// the error of that mode, the same in every reminder list window.
inline void signaleEchecListe(QChar mode)
{
    Messagerie::courante().bip();
    Messagerie::courante().erreur(mode == QLatin1Char('A')   ? QStringLiteral("Erreur, enregistrement annulé")
                                  : mode == QLatin1Char('E') ? QStringLiteral("Erreur, modification annulée")
                                                             : QStringLiteral("Erreur, suppression annulée"));
}
