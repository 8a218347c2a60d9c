/*
 * Dossier values are read and written straight in the pugixml tree, with no second copy of them.
 * Node and list wrappers hold a handle into the tree and a pointer to a modified flag shared by
 * the document, which their changes raise. Integers and dates are converted on top of the plain
 * text functions, and throw when the text does not read. Loading works on a temporary document,
 * whose root and document IDs are checked before the caller's document is replaced.
 */
#include "UnitDossierXML.h"

#include "core/Utilitaires.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <vector>
#include <cstring>
#include <string>

namespace {

bool estTexte(pugi::xml_node n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// An empty string counts as blank too.
bool blancs(const char *s)
{
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
            return false;
    return true;
}

// A parent written empty on two lines ("<Dossier>" newline "</Dossier>") holds a lone blank
// text; it goes when the first element comes, or the indentation of the file would be lost.
void retireBlancSeul(pugi::xml_node parent)
{
    const pugi::xml_node c = parent.first_child();
    // Only a lone plain text is removed; a blank next to other children, or one in a CDATA
    // section, stays.
    if (c && c.type() == pugi::node_pcdata && !c.next_sibling() && blancs(c.value()))
        parent.remove_child(c);
}

// Where a value sits, for messages: DocumentS[ID=3]/LignesDoc/AvanceMois.
QString cheminNoeud(pugi::xml_node n, const char *nom)
{
    QString chemin = QString::fromUtf8(nom);
    // The walk stops before the root element, whose parent is the document and not an element, so
    // "Dossier" does not appear in the path.
    for (; n && n.type() == pugi::node_element && n.parent().type() == pugi::node_element; n = n.parent()) {
        QString pas = QString::fromUtf8(n.name());
        if (const pugi::xml_attribute id = n.attribute("ID"))
            pas += QStringLiteral("[ID=%1]").arg(QString::fromUtf8(id.value()));
        chemin = pas + QLatin1Char('/') + chemin;
    }
    return chemin;
}

QString texteDe(pugi::xml_node e)
{
    const pugi::xml_node premier = e.first_child();
    if (!premier)
        return {};
    // The usual case, a single child, avoids building a joined string. A single child that is not
    // text reads as empty.
    if (!premier.next_sibling())
        return estTexte(premier) ? QString::fromUtf8(premier.value()) : QString();
    // Text split by a comment or a CDATA section in a file edited by hand.
    std::string s;
    // Only the direct text pieces are joined: "AB", a comment, then "CD" read as "ABCD".
    for (pugi::xml_node c = premier; c; c = c.next_sibling())
        if (estTexte(c))
            s += c.value();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool texteEgal(pugi::xml_node e, const QByteArray &utf8)
{
    const pugi::xml_node premier = e.first_child();
    if (!premier)
        return utf8.isEmpty();
    // CDATA or split text is never equal here, even when it reads the same, so the next write
    // turns it into one plain text.
    return premier.type() == pugi::node_pcdata && !premier.next_sibling() && std::strcmp(premier.value(), utf8.constData()) == 0;
}

[[noreturn]] void manque(const QString &chemin, const char *attendu)
{
    throw ErreurDossier(QStringLiteral("La valeur de %1 est absente : %2 est attendu.").arg(chemin, QString::fromUtf8(attendu)));
}

[[noreturn]] void illisible(const QString &valeur, const QString &chemin, const char *attendu)
{
    throw ErreurDossier(QStringLiteral("« %1 » n'est pas %2 valide (%3).").arg(valeur, QString::fromUtf8(attendu), chemin));
}

// An integer or a date: empty or unreadable, the operation that needed it stops. The place
// of the value is only spelt out for the message.
template <class V, class Lecture>
V convertit(const QString &texte, pugi::xml_node parent, const char *nom, const char *attendu, Lecture lecture)
{
    const std::optional<V> v = lecture(texte);
    if (v)
        return *v;
    const QString chemin = cheminNoeud(parent, nom);
    // Blank text is reported as missing, other text as unreadable and quoted in the message.
    if (texte.trimmed().isEmpty())
        manque(chemin, attendu);
    illisible(texte, chemin, attendu);
}

} // namespace

void NoeudXml::marque() const
{
    // A wrapper may carry no flag; its changes to the tree are then not recorded as modifications.
    if (m_modifie)
        *m_modifie = true;
}

pugi::xml_node NoeudXml::enfant(const char *nom) const
{
    if (!m_noeud)
        throw ErreurDossier(QStringLiteral("Aucun dossier n'est ouvert (lecture de %1).").arg(QString::fromUtf8(nom)));
    // A copy of the handle, still on the same node: this method is const, while the pugixml calls
    // that edit are not.
    pugi::xml_node parent = m_noeud;
    pugi::xml_node e = parent.child(nom);
    if (!e) {
        retireBlancSeul(parent);
        // Even a read creates the missing element, as the last child of its parent, and marks the
        // dossier modified. Callers thus get a usable node, but looking at an incomplete file can
        // be enough to have it saved again.
        e = parent.append_child(nom);
        marque();
    }
    return e;
}

QString NoeudXml::texte(const char *nom) const
{
    return texteDe(enfant(nom));
}

void NoeudXml::ecritTexte(const char *nom, const QString &valeur) const
{
    pugi::xml_node e = enfant(nom);
    const QByteArray utf8 = valeur.toUtf8();
    // Writing the value already there must not raise the flag, or the dossier would be saved for
    // nothing.
    if (texteEgal(e, utf8))
        return;
    for (pugi::xml_node c = e.first_child(); c;) {
        // The next sibling is taken first, because the handle c is no longer usable once its node
        // is removed.
        const pugi::xml_node suivant = c.next_sibling();
        if (estTexte(c))
            e.remove_child(c);
        c = suivant;
    }
    // An empty value leaves the element without any text node. Otherwise the text goes ahead of
    // the children kept above, such as comments.
    if (!utf8.isEmpty())
        e.prepend_child(pugi::node_pcdata).set_value(utf8.constData());
    marque();
}

double NoeudXml::nombre(const char *nom) const
{
    return util::lectureSouple(texte(nom));
}

void NoeudXml::ecritMontant(const char *nom, double valeur) const
{
    ecritTexte(nom, util::texteMontant(valeur));
}

int NoeudXml::entier(const char *nom) const
{
    // If the element is missing, texte() creates it empty, and the conversion then throws the
    // message for an absent value.
    return convertit<int>(texte(nom), m_noeud, nom, "un nombre entier", lisEntierXml);
}

void NoeudXml::ecritEntier(const char *nom, int valeur) const
{
    ecritTexte(nom, QString::number(valeur));
}

QDateTime NoeudXml::date(const char *nom) const
{
    return convertit<QDateTime>(texte(nom), m_noeud, nom, "une date", lisDateXml);
}

void NoeudXml::ecritDate(const char *nom, const QDateTime &valeur) const
{
    ecritTexte(nom, texteDateXml(valeur));
}

int NoeudXml::attributEntier(const char *nom) const
{
    // The node's own name goes into the label and its parent is passed as the place, so a message
    // reads DocumentS/@ID for a document under the root. Unlike a child element, a missing
    // attribute is not created by reading it.
    const QByteArray attribut = QByteArray(m_noeud.name()) + "/@" + nom;
    return convertit<int>(QString::fromUtf8(m_noeud.attribute(nom).value()), m_noeud.parent(), attribut.constData(), "un nombre entier",
                          lisEntierXml);
}

void NoeudXml::ecritAttributEntier(const char *nom, int valeur) const
{
    if (!m_noeud)
        throw ErreurDossier(QStringLiteral("Aucun dossier n'est ouvert (écriture de %1).").arg(QString::fromUtf8(nom)));
    const QByteArray texte = QByteArray::number(valeur);
    pugi::xml_node n = m_noeud;
    pugi::xml_attribute a = n.attribute(nom);
    // Texts are compared, so a stored "03" is rewritten as "3" and marks the dossier modified,
    // while "3" is left alone.
    if (a && std::strcmp(a.value(), texte.constData()) == 0)
        return;
    if (!a)
        a = n.append_attribute(nom);
    a.set_value(texte.constData());
    marque();
}

template <class T>
int ListeXml<T>::count() const
{
    int n = 0;
    // The count walks the siblings each time, stepping over elements of other names. A null parent
    // gives 0.
    for (pugi::xml_node c = m_parent.child(m_nom); c; c = c.next_sibling(m_nom))
        ++n;
    return n;
}

template <class T>
pugi::xml_node ListeXml<T>::noeudA(int index) const
{
    // A negative index starts from a null node and so ends in the same exception as an index past
    // the end.
    pugi::xml_node c = index >= 0 ? m_parent.child(m_nom) : pugi::xml_node();
    for (int i = 0; c && i < index; ++i)
        c = c.next_sibling(m_nom);
    if (!c)
        throw ErreurDossier(QStringLiteral("L'élément %1 numéro %2 n'existe pas (%3 éléments).")
                                .arg(QString::fromUtf8(m_nom))
                                .arg(index)
                                .arg(count()));
    return c;
}

template <class T>
T ListeXml<T>::item(int index) const
{
    // The item shares the list's flag, so a change made through it marks the whole document.
    return T(noeudA(index), m_modifie);
}

template <class T>
pugi::xml_node ListeXml<T>::nouveau(pugi::xml_node avant) const
{
    if (!m_parent)
        throw ErreurDossier(QStringLiteral("Aucun dossier n'est ouvert (ajout de %1).").arg(QString::fromUtf8(m_nom)));
    pugi::xml_node parent = m_parent;
    pugi::xml_node n;
    if (avant) {
        n = parent.insert_child_before(m_nom, avant);
    } else {
        pugi::xml_node dernier;
        // A new element goes after the last one of its name, not at the end of the parent, so that
        // the group stays together: with two DocumentS followed by an ImportationS, the new
        // DocumentS becomes the third child.
        for (pugi::xml_node c = m_parent.child(m_nom); c; c = c.next_sibling(m_nom))
            dernier = c;
        retireBlancSeul(parent);
        n = dernier ? parent.insert_child_after(m_nom, dernier) : parent.append_child(m_nom);
    }
    if (m_modifie)
        *m_modifie = true;
    return n;
}

template <class T>
T ListeXml<T>::append() const
{
    return T(nouveau(pugi::xml_node()), m_modifie);
}

template <class T>
T ListeXml<T>::insert(int index) const
{
    // The position just past the end is accepted, which also lets insert(0) work on an empty list.
    // Any other index outside the list throws in noeudA.
    if (index == count())
        return append();
    return T(nouveau(noeudA(index)), m_modifie);
}

template <class T>
void ListeXml<T>::clear() const
{
    pugi::xml_node parent = m_parent;
    bool retire = false;
    // Each turn looks up the first match again, since the node just removed can't lead to the next
    // one. Children of other names stay.
    while (const pugi::xml_node c = parent.child(m_nom)) {
        parent.remove_child(c);
        retire = true;
    }
    // Clearing a list that is already empty is not a modification.
    if (retire && m_modifie)
        *m_modifie = true;
}

template <class T>
void ListeXml<T>::remove(int index) const
{
    pugi::xml_node parent = m_parent;
    // noeudA throws on a bad index before anything is removed or marked.
    parent.remove_child(noeudA(index));
    if (m_modifie)
        *m_modifie = true;
}

bool verifieDossier(DocumentXml &xml, const QString &nomFichier, QString *erreur, QString *avertissement)
{
    const pugi::xml_node racine = xml.racine();
    if (std::strcmp(racine.name(), "Dossier") != 0) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 n'est pas un dossier (son élément racine est « %2 »).")
                          .arg(QDir::toNativeSeparators(nomFichier), QString::fromUtf8(racine.name()));
        return false;
    }
    // The IDs as they read; 0 for one that does not read or is out of range.
    std::vector<pugi::xml_node> aRenumeroter;
    QSet<int> vus;
    int plusGrand = 0;
    for (pugi::xml_node d = racine.child("DocumentS"); d; d = d.next_sibling("DocumentS")) {
        const std::optional<int> id = lisEntierXml(QString::fromUtf8(d.attribute("ID").value()));
        // The first document holding an ID keeps it; later ones with the same ID join those to
        // renumber. All the IDs are read before any is given out, so a new number can't clash with
        // one further down the file.
        if (!id || *id < 1 || *id > plafondIdDocument || vus.contains(*id)) {
            aRenumeroter.push_back(d);
            continue;
        }
        vus.insert(*id);
        plusGrand = std::max(plusGrand, *id);
    }
    if (aRenumeroter.empty())
        return true;
    const NoeudDossier dossier(xml);
    for (const pugi::xml_node d : aRenumeroter) {
        // The next free number: above the highest, or the lowest one free once that is the ceiling.
        int id = plusGrand < plafondIdDocument ? plusGrand + 1 : 1;
        while (vus.contains(id))
            ++id;
        vus.insert(id);
        plusGrand = std::max(plusGrand, id);
        // The wrapper is given the document's flag, so that the new ID counts as a modification
        // and gets saved.
        NoeudDocument(d, dossier.drapeauModifie()).setID(id);
    }
    if (avertissement)
        *avertissement = QStringLiteral("Le fichier %1 contient %2 document(s) dont l'identifiant manquait ou en répétait un autre : "
                                        "chacun a reçu un identifiant nouveau, gardé à la prochaine sauvegarde du dossier.")
                             .arg(QDir::toNativeSeparators(nomFichier))
                             .arg(aRenumeroter.size());
    return true;
}

bool chargeDossier(DocumentXml &xml, const QString &chemin, QString *erreur, QString *avertissement)
{
    DocumentXml lu;
    // Checking runs only on a file that loaded. If either step fails, the caller's document is
    // left untouched.
    if (!lu.charge(chemin, erreur) || !verifieDossier(lu, chemin, erreur, avertissement))
        return false;
    xml = std::move(lu);
    return true;
}

// The list methods are defined in this source file, so each node type used in a list needs its
// instantiation here, or the program does not link.
template class ListeXml<NoeudDocument>;
template class ListeXml<NoeudLigneDoc>;
template class ListeXml<NoeudImportation>;
template class ListeXml<NoeudRubrique>;
template class ListeXml<NoeudLigneImport>;
