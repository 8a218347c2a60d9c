// The main window's side of the settings: opening the settings window and making the open
// windows follow what it confirms.
#include "UMain.h"

#include "core/UDmFonction.h"
#include "core/ui/Ruban.h"
#include "core/ui/Themes.h"
#include "editing/DocumentEdite.h"
#include "editing/ui/UFrameClient.h"
#include "editing/ui/UFrameDocument.h"
#include "output/UnitStyle.h"
#include "output/ui/UConfigGen.h"

// Both signals are connected before exec(), so the main window can follow a change while the
// settings window is still open.
void TFormMainORV::BtnConfigProgClick()
{
    TDMFonction &f = TDMFonction::instance();
    TFormConfigGen fenetre(f.reglages, f.cheminSettingsIni(), m_styles->fichier(), this);
    connect(&fenetre, &TFormConfigGen::reglagesAppliques, this, &TFormMainORV::appliqueReglages);
    connect(&fenetre, &TFormConfigGen::stylesModifies, this, &TFormMainORV::rechargeStyles);
    fenetre.exec();
}

// Takes no argument and reads the shared settings, so these must already hold the new values when
// it is called. Each open part that keeps its own copy of a label or a width is then updated in
// turn.
void TFormMainORV::appliqueReglages()
{
    const Reglages &r = TDMFonction::instance().reglages;
    appliqueTheme(r.NumTheme);
    m_frameDocument->appliqueReglagesGrille();
    m_document->GridDoc().setTitreLibelle(r.Libelle);
    m_document->GridTotal().setLibelles(r);
    m_frameClient->majLibelleTva();
}

// The style list is rebuilt first, since the codes handed to the document frame are read from it.
// The grid settings are applied last, once the frame knows the new codes.
void TFormMainORV::rechargeStyles()
{
    m_styles->cree();
    QStringList codes;
    for (const StyleLigne &s : m_styles->styles())
        codes << s.code;
    m_frameDocument->setStyles(codes);
    m_frameDocument->appliqueReglagesGrille();
}
