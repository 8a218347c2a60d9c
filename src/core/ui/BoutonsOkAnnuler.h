#pragma once

class QDialog;
class QDialogButtonBox;

// The "OK" (default, "BtnOK") and "Annuler" ("BtnAnnuler") buttons of a dialog, with their
// icons, connected to its accept and reject.
QDialogButtonBox *boutonsOkAnnuler(QDialog *dialogue);
