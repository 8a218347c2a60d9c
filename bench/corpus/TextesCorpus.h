/*
 * Holds the constant tables a generator draws on to fill dossiers: priced services grouped by
 * trade, free texts, titles, people, addresses, states and payment terms. There are no functions
 * and no links between the tables, so a caller indexes one directly and combines the picks itself.
 * Only the services and the towns tie several values together in a struct; the rest are flat lists
 * of strings. The variables are inline, so all the sources that include the header share one
 * definition of each.
 */
#pragma once
// Word lists of the corpus generator: what a small building firm's dossiers hold.
// Accents, "œ", "€", "²", typographic apostrophes and dashes on purpose: the last two are
// outside ISO-8859-15 and go through character references.

namespace corpus {

// One priced line of work. It is filled by position, so the order of the fields is part of the
// format of the table below: swapping the two prices or the two strings would still compile.
struct Prestation
{
    const char *libelle;
    // Free text rather than a closed set: besides "m²", "ml" and "U" the table uses "m³", "h",
    // "forfait" and "rouleau".
    const char *unite;
    // Whole euros for one unit. The range runs from prixMin to prixMax, and in the table prixMin
    // is below prixMax on every row, so prixMax - prixMin is positive and can serve as a width.
    int prixMin; // euros
    int prixMax;
};

// A trade heading with the services that belong under it, so that a section can be filled with
// work that fits its title.
struct Rubrique
{
    const char *titre;
    // The size is fixed at seven. An eighth row would not compile, but a shorter list would,
    // leaving null strings and zero prices in the remaining places; keep seven rows in each
    // heading.
    Prestation prestations[7];
};

// Ten headings of seven services, 70 in all. The outer size is deduced, so a heading can be added
// without touching a count as long as users take the size from the array. For example,
// rubriques[1].prestations[1] is the levelling screed, at 18 to 32 euros per m².
inline const Rubrique rubriques[] = {
    {"Démolition – dépose", {
        {"Dépose de l'ancien carrelage mural et évacuation", "m²", 12, 25},
        {"Dépose de la baignoire existante", "U", 90, 180},
        {"Démolition de cloison en briques plâtrières", "m²", 18, 35},
        {"Dépose des menuiseries extérieures", "U", 45, 90},
        {"Évacuation des gravats en déchetterie agréée", "forfait", 150, 450},
        {"Protection des sols et des mobiliers", "forfait", 80, 250},
        {"Piquage d'enduit ancien à la chaux", "m²", 15, 30}}},
    {"Maçonnerie", {
        {"Ouverture dans mur porteur, pose d'un IPN", "U", 1200, 2800},
        {"Chape de ragréage autolissant", "m²", 18, 32},
        {"Reprise en sous-œuvre", "ml", 250, 600},
        {"Montage de murs en parpaings de 20", "m²", 55, 85},
        {"Enduit de façade monocouche gratté", "m²", 35, 60},
        {"Seuil en pierre reconstituée", "U", 120, 260},
        {"Dalle béton armé ép. 12 cm", "m³", 180, 320}}},
    {"Plâtrerie – isolation", {
        {"Cloison en plaques de plâtre BA13 sur ossature", "m²", 38, 55},
        {"Doublage thermique laine de verre 120 mm", "m²", 42, 68},
        {"Isolation des combles perdus par soufflage (R = 7)", "m²", 22, 35},
        {"Faux plafond en plaques hydrofuges", "m²", 45, 70},
        {"Bandes et enduit de finition", "m²", 9, 16},
        {"Trappe d'accès aux combles isolée", "U", 140, 260},
        {"Habillage de gaine technique", "ml", 35, 60}}},
    {"Électricité", {
        {"Mise en conformité du tableau électrique (NF C 15-100)", "U", 650, 1400},
        {"Point lumineux en plafond", "U", 65, 110},
        {"Prise de courant 16 A encastrée", "U", 45, 75},
        {"Interrupteur va-et-vient", "U", 50, 80},
        {"Radiateur à inertie 1500 W", "U", 420, 780},
        {"Ligne spécialisée pour plaque de cuisson 32 A", "U", 180, 320},
        {"Main d’œuvre électricien", "h", 45, 60}}},
    {"Plomberie – sanitaires", {
        {"Receveur de douche extra-plat 90 × 120", "U", 350, 700},
        {"Paroi de douche en verre sécurit", "U", 380, 900},
        {"Meuble vasque 80 cm avec miroir", "U", 450, 1100},
        {"WC suspendu avec bâti-support", "U", 650, 1200},
        {"Mitigeur thermostatique", "U", 160, 340},
        {"Alimentation et évacuation en PER et PVC", "forfait", 400, 900},
        {"Chauffe-eau thermodynamique 200 L", "U", 1900, 3200}}},
    {"Carrelage – faïence", {
        {"Carrelage grès cérame 60 × 60 posé collé", "m²", 55, 95},
        {"Faïence murale 30 × 60, pose droite", "m²", 50, 85},
        {"Plinthes assorties", "ml", 12, 22},
        {"Étanchéité sous carrelage (SPEC)", "m²", 25, 40},
        {"Joints époxy", "m²", 8, 15},
        {"Profilés de finition en aluminium", "ml", 14, 26},
        {"Mosaïque décorative en frise", "ml", 45, 90}}},
    {"Peinture – revêtements", {
        {"Peinture acrylique mate, deux couches, murs", "m²", 18, 30},
        {"Peinture satinée des plafonds", "m²", 20, 32},
        {"Lessivage et rebouchage des fissures", "m²", 6, 12},
        {"Pose de toile de verre à peindre", "m²", 14, 24},
        {"Parquet stratifié chêne clair, sous-couche comprise", "m²", 35, 60},
        {"Laque des boiseries et des portes", "U", 90, 160},
        {"Papier peint intissé", "rouleau", 35, 70}}},
    {"Menuiseries", {
        {"Fenêtre PVC double vitrage 2 vantaux", "U", 650, 1300},
        {"Porte d'entrée aluminium à isolation renforcée", "U", 1800, 3600},
        {"Volet roulant électrique", "U", 480, 950},
        {"Bloc-porte intérieur isoplane", "U", 220, 420},
        {"Placard coulissant sur mesure", "ml", 350, 700},
        {"Escalier quart tournant en hêtre", "U", 2800, 5200},
        {"Garde-corps en acier thermolaqué", "ml", 220, 450}}},
    {"Couverture – zinguerie", {
        {"Réfection de couverture en tuiles mécaniques", "m²", 85, 140},
        {"Écran sous-toiture HPV", "m²", 12, 20},
        {"Gouttière demi-ronde en zinc", "ml", 45, 75},
        {"Descente d'eaux pluviales", "ml", 35, 60},
        {"Fenêtre de toit 78 × 98", "U", 750, 1300},
        {"Traitement fongicide de la charpente", "m²", 14, 25},
        {"Échafaudage de pied, montage et démontage", "forfait", 900, 2400}}},
    {"Chauffage – ventilation", {
        {"Pompe à chaleur air/eau 11 kW", "U", 9500, 14000},
        {"Radiateur acier à eau chaude", "U", 380, 720},
        {"VMC hygroréglable type B", "U", 750, 1400},
        {"Plancher chauffant basse température", "m²", 65, 110},
        {"Désembouage du circuit de chauffage", "forfait", 450, 900},
        {"Thermostat d'ambiance programmable", "U", 180, 350},
        {"Mise en service et réglages", "h", 55, 75}}},
};

// Remarks to place among the priced lines. One of them contains a line break, a bare \n, unlike
// the \r\n of the terms further down, so both forms get exercised. The array's pointers are not
// const, so without inline the header would define the same symbol in each source that includes
// it.
inline const char *textes[] = {
    "Fourniture et pose comprises.",
    "Teinte au choix du client sur nuancier RAL.",
    "Travaux réalisés selon les règles de l'art et les DTU en vigueur.",
    "Accès au chantier par la cour arrière ; stationnement à prévoir.",
    "Les quantités seront ajustées sur métré contradictoire en fin de chantier.",
    "Garantie décennale : contrat n° 2024-118 — couverture France entière.",
    "Plans et fiches techniques remis à la réception des travaux.\nDOE fourni sur clé USB.",
    "Coordination avec le lot électricité : passage des gaines avant fermeture des cloisons.",
};

// Each text starts with an asterisk, including the "Non compris" one. It is part of the string, so
// keep it when adding an entry.
inline const char *options[] = {
    "*Option : remplacement du ballon d'eau chaude (200 L)",
    "*Variante : parquet chêne massif au lieu du stratifié",
    "*Option : peinture des volets en bois",
    "*Non compris : dépose et repose de la cuisine",
};

// The unit stands in square brackets at the end, in plain capitals: [M2] and [ML], where the
// services above write "m²" and "ml". The two spellings are not interchangeable in a text
// comparison.
inline const char *sommesUnites[] = {
    "Surface totale traitée [M2]",
    "Longueur totale [ML]",
    "Nombre total d'appareils [U]",
};

// Both apostrophes occur here, the straight one in "Création d'une cuisine équipée" and the
// typographic one in "Création d’une salle d’eau", and some titles carry a long dash.
inline const char *titresDocuments[] = {
    "Rénovation salle de bains",
    "Réfection toiture — versant nord",
    "Peinture séjour et couloir",
    "Création d'une cuisine équipée",
    "Isolation des combles perdus",
    "Remplacement des menuiseries",
    "Mise aux normes électriques",
    "Ravalement de façade",
    "Aménagement des combles en chambre",
    "Extension de 25 m² — gros œuvre",
    "Création d’une salle d’eau au rez-de-chaussée",
    "Remplacement de la chaudière fioul par une PAC",
};

// Family names in capitals, accents kept. Some contain a space or an apostrophe, as in "LE BIHAN"
// and "O'NEILL", so code that splits on spaces or quotes the name meets those cases.
inline const char *noms[] = {
    "DUPONT", "MARTIN", "LEFÈVRE", "GARÇON", "BÉNARD", "NOËL", "LEMAÎTRE", "HÉBERT", "FRANÇOIS", "GÉRARD",
    "CHEVALIER", "ROUSSEL", "PERROT", "GAUTHIER", "MÜLLER", "LE BIHAN", "DUPRÉ", "FAURE", "MERCIER", "BLANC",
    "GUÉRIN", "BOYER", "GIRAUD", "ANDRÉ", "LACROIX", "CLÉMENT", "D'ALMEIDA", "O'NEILL", "SANTOS", "NGUYEN",
    "RENAUD", "BRUNET", "PICARD", "COLIN", "ARNAUD", "ROCHE", "VIDAL", "LÉGER", "MAILLARD", "BOUCHER",
};

// Only "Jean" is plain ASCII; the other first names carry an accent, a cedilla or a diaeresis, so
// nearly any pick tests the encoding.
inline const char *prenoms[] = {
    "Jean", "Hélène", "François", "Chloé", "Noël", "Agnès", "Jérôme", "Zoé", "Thérèse", "Loïc",
    "Anaïs", "Benoît", "Cécile", "Gaëlle", "Raphaël", "Maëlle", "Sébastien", "Léa", "Joël", "Inès",
};

// Clients that are not persons. "SARL Bâtir & Rénover" has an ampersand, which must be escaped in
// XML, and other entries bring French quotation marks and a typographic apostrophe.
inline const char *societes[] = {
    "SCI Les Érables", "SARL Bâtir & Rénover", "Syndic Côté Jardin", "Mairie de Saint-Genès",
    "Copropriété « Le Belvédère »", "EURL Atelier Lumière", "Crèche Les P’tits Loups", "Hôtel du Lac",
};

// "M." and "Mme" are listed twice as weights: with an even draw over the seven places each comes
// out 2 times in 7, the other three 1 time in 7. Removing the repeats would change the mix.
inline const char *civilites[] = {"M.", "Mme", "M. et Mme", "M.", "Mme", "Mlle", "Dr"};

// Street names without a house number, which the user of the table has to add.
inline const char *voies[] = {
    "rue des Écoles", "avenue Jean-Jaurès", "chemin de la Côte", "place de l'Église", "boulevard Gambetta",
    "impasse des Mûriers", "allée des Châtaigniers", "route de Besançon", "quai Émile-Zola", "rue du Général-Leclerc",
};

// Name and postcode are kept together so that one draw gives a matching pair.
struct Commune
{
    const char *nom;
    // Text, not a number: a postcode that starts with zero would lose it as an integer.
    const char *codePostal;
};

inline const Commune communes[] = {
    {"Saint-Étienne", "42000"}, {"Besançon", "25000"}, {"Orléans", "45000"}, {"Nîmes", "30000"},
    {"Angoulême", "16000"}, {"Pont-l'Évêque", "14130"}, {"Châlons-en-Champagne", "51000"}, {"Béziers", "34500"},
    {"Évry-Courcouronnes", "91000"}, {"L'Haÿ-les-Roses", "94240"}, {"Montbéliard", "25200"}, {"Sète", "34200"},
    {"Mâcon", "71000"}, {"Périgueux", "24000"}, {"Épinal", "88000"}, {"Lyon", "69003"},
};

// States in the order a job goes through them, from the quote in progress to the closed dossier.
inline const char *etats[] = {
    "Devis en cours", "Devis verifié", "Devis envoyé", "Attente de réponse", "Devis accepté",
    "Travaux en cours", "Facture a faire", "Attente de paiement", "Payé", "Dossier clos",
};

// One string, not an array: the compiler joins the adjacent literals. Lines are separated by \r\n
// and the last has none, so text added after it needs its own break.
inline const char *conditionsDevis =
    "Devis valable 3 mois à compter de sa date d'émission.\r\n"
    "Acompte de 30 % à la commande, solde à la fin des travaux.\r\n"
    "Bon pour accord : date, signature et mention « lu et approuvé ».";
inline const char *conditionsFacture =
    "Paiement à réception de facture.\r\n"
    "Pénalités de retard : trois fois le taux d'intérêt légal.\r\n"
    "Indemnité forfaitaire pour frais de recouvrement : 40 €.";
// Two lines where the other terms have three, so a layout must not count on a fixed height.
inline const char *conditionsSituation =
    "Situation de travaux payable à 30 jours.\r\n"
    "Retenue de garantie de 5 % libérée un an après la réception des travaux.";

} // namespace corpus
