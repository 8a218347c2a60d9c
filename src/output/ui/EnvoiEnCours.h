#pragma once
#include "output/CourrielDocument.h"

class QWidget;

// Sends a mail on a thread of its own while a progress window with "Annuler" stays on
// screen; the window answers the whole time.
namespace EnvoiEnCours {
ResultatEnvoi envoie(QWidget *parent, const ParametresSmtp &parametres, const MailPret &mail);
}
