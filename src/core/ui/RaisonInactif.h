#pragma once
#include <QString>

class QAction;
class QObject;
class QWidget;

// Why a command is off. The reason is attached to the command once; while the command is
// disabled its tooltip shows its hint and then the reason (and the reason becomes its
// accessible description); enabled, it shows its hint alone. A hint set later with
// setToolTip() is kept as the new hint.
namespace raisonInactif {

inline const QString OuvrezDossier = QStringLiteral("Ouvrez d'abord un dossier");
inline const QString FermezDossier = QStringLiteral("Fermez d'abord le dossier ouvert");
inline const QString ChoisissezDocument = QStringLiteral("Choisissez d'abord un document dans la liste des documents");
inline const QString VersionUlterieure = QStringLiteral("Cette fonction arrive dans une prochaine version d'Ordival");

// Attaches the reason (an empty one removes it). The command's tooltip is its hint.
void attache(QWidget *commande, const QString &raison);
void attache(QAction *commande, const QString &raison);
// A command whose window comes in a later version: disabled, with that reason. Building the
// window later means connecting the command instead of calling this.
void aVenir(QWidget *commande);
void aVenir(QAction *commande);

// The reason attached to the command, empty when none.
QString raison(const QObject *commande);

} // namespace raisonInactif
