#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QDialog;
class QGroupBox;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls the settings windows are made of, each named and with its accessible name.
namespace controles {

QCheckBox *caseACocher(QWidget *parent, const QString &legende, const QString &nomObjet);
QGroupBox *groupe(QWidget *parent, const QString &titre, const QString &nomObjet);
QLineEdit *champ(QWidget *parent, const QString &nomObjet, const QString &nomAccessible);
// A label for the field; the field is its buddy and speaks its text (without mnemonic).
QLabel *etiquette(QWidget *parent, const QString &texte, QWidget *champ);
QPushButton *bouton(QWidget *parent, const QString &legende, const QString &nomObjet, const QString &icone = {});
// "&Valider" (default button: Enter) and "&Annuler" (Escape), right-aligned, wired to the
// dialog's accept and reject.
QHBoxLayout *validerAnnuler(QDialog *dialogue);
// The whole dialog: the columns side by side (each with its stretch factor), the buttons of
// validerAnnuler() under them.
void metEnColonnes(QDialog *dialogue, const QList<QPair<QBoxLayout *, int>> &colonnes);

} // namespace controles
