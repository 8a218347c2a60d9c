#pragma once
#include "ClassPrestation.h"
#include "ClassTitre.h"
#include "ImportCatalogue.h"
#include "core/TableTypee.h"

#include <QString>

// The price catalogue of the catalogue folder: its rubrics ("TitrePrestation.dtx") and its
// prestations ("Prestation.dtx"), loaded and saved together. When either file cannot be
// read the whole catalogue is read-only, so that nothing is written over what could not be read.
class CataloguePrix
{
public:
    // dossier: the catalogue folder (CheminCatalogue), ending with "/".
    explicit CataloguePrix(const QString &dossier);

    TTitre &titres() { return m_titres; }
    const TTitre &titres() const { return m_titres; }
    TPrestation &prestations() { return m_prestations; }
    const TPrestation &prestations() const { return m_prestations; }

    // Both files; false with a French message naming each file that could not be read.
    bool charge(QString *erreur = nullptr);
    // Both files, the rubrics first (a rubric without prestations is harmless if the second
    // write fails); neither when the catalogue is read-only. False with the message of the
    // first failure.
    bool sauve(QString *erreur = nullptr) const;
    bool lectureSeule() const { return m_titres.illisible() || m_prestations.illisible(); }

    // The spreadsheet export: the titles "Rubrique", "Libellé", "Prix", "Unité", "Qté"; then
    // per rubric, in order, its name on the row of its first prestation, every further
    // prestation on the next row, an empty row after the last one; a rubric without
    // prestations takes one row holding only its name. Prices and quantities are numbers.
    TableTypee tableExport() const;

    // Adds imported lines at the end of their rubrics' prestations, each rubric found by name
    // (case and accents aside) or created at the end of the rubrics. Nothing is written;
    // nothing is added to a read-only catalogue.
    struct BilanImport
    {
        int rubriquesCreees = 0;
        int prestationsAjoutees = 0;
    };
    BilanImport importe(const QList<ImportCatalogue::Ligne> &lignes);

private:
    TTitre m_titres;
    TPrestation m_prestations;
};
