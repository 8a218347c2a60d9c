#pragma once
#include <QList>
#include <QString>

class QGroupBox;
class QLineEdit;
class QWidget;

// An input of a directory card: its object name and the name a screen reader speaks.
QLineEdit *champRepertoire(QWidget *parent, const QString &nom, const QString &libelle);
// The "Adresse" group of a card: its address lines, then the postcode beside the town.
QGroupBox *groupeAdresse(QWidget *parent, const QList<QLineEdit *> &lignes, QLineEdit *codePostal, QLineEdit *commune);
