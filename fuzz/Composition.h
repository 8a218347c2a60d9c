#pragma once
// The page composition of one document, as the preview and ordival-cli pdf run it, into a
// recording sink: what a hostile dossier or header page reaches when it is printed.
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"
#include "editing/FicheClient.h"
#include "output/PageDeGarde.h"
#include "output/RecordingPageSink.h"
#include "output/UGenerateurEtat.h"
#include "output/UnitStyle.h"

namespace fuzz {

inline void compose(const TDocumentEdite &document, const FicheClient &client, const PageDeGarde &entete)
{
    static TStyle styles = [] {
        TStyle s;
        s.courant = StyleLigne::titre();
        s.ajoute();
        s.courant = StyleLigne::sousTotal();
        s.ajoute();
        return s;
    }();
    EntreesEtat e;
    e.document = &document;
    e.champs = ChampsDocument(document, client, e.reglages);
    e.entete = &entete;
    e.styles = &styles;
    RecordingPageSink pages;
    TGenerateurEtat().Genere(e, pages);
}

} // namespace fuzz
