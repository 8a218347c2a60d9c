/*
 * Adds spelling help to a plain text editor: a highlighter that marks faults as the text changes,
 * and a context menu that corrects a word or adds it to the dictionary. equipe connects both to
 * the editor and shares one Orthographe between them. After an addition, the menu finds the
 * highlighter among the document's children and has it check the whole text again.
 */
#include "OrthographeEditeur.h"

#include "core/Messagerie.h"
#include "editing/Orthographe.h"

#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTextBlock>

SurligneurOrthographe::SurligneurOrthographe(QTextDocument *document, std::shared_ptr<Orthographe> orthographe)
    : QSyntaxHighlighter(document)
    , m_orthographe(std::move(orthographe))
{
}

void SurligneurOrthographe::highlightBlock(const QString &texte)
{
    // Only the first block of a label carries its style prefix.
    const QString avecPrefixe = currentBlock().blockNumber() == 0 ? texte : QStringLiteral(" ") + texte;
    const int decalage = currentBlock().blockNumber() == 0 ? 0 : 1;
    for (const Orthographe::Faute &f : m_orthographe->fautes(avecPrefixe))
        setFormat(f.debut - decalage, f.longueur, orthographe::formatFaute());
}

namespace orthographe {

// Shared by the highlighter and the grid's cells, so a fault looks the same in both.
QTextCharFormat formatFaute()
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    f.setUnderlineColor(Qt::red);
    return f;
}

std::unique_ptr<QMenu> menu(QPlainTextEdit *editeur, const QPoint &pos, const std::shared_ptr<Orthographe> &orthographe)
{
    std::unique_ptr<QMenu> menu(editeur->createStandardContextMenu(pos));
    menu->setObjectName(QStringLiteral("MenuOrthographe"));
    QTextCursor mot = editeur->cursorForPosition(pos);
    mot.select(QTextCursor::WordUnderCursor);
    const QString texte = mot.selectedText();
    // Fault positions count from the start of the block, whereas the cursor counts from the start
    // of the document.
    const int debut = mot.selectionStart() - mot.block().position();
    const QList<Orthographe::Faute> fautes = orthographe->fautes(mot.block().text());
    const bool faute = !texte.isEmpty() && std::any_of(fautes.cbegin(), fautes.cend(), [&](const Orthographe::Faute &f) { return f.debut == debut; });
    if (!faute)
        return menu;
    // New entries go before this first standard action, in the order they are inserted:
    // suggestions, dictionary, separator. With an empty standard menu it is null and insertAction
    // appends.
    QAction *premiere = menu->actions().value(0);
    const QStringList suggestions = orthographe->suggestions(texte).mid(0, 8);
    for (const QString &s : suggestions) {
        auto *a = new QAction(s, menu.get());
        QFont gras = a->font();
        gras.setBold(true);
        a->setFont(gras);
        // The captured cursor still selects the word, so insertText replaces it. The lambda is
        // mutable because that call changes its own copy of the cursor.
        QObject::connect(a, &QAction::triggered, editeur, [editeur, mot, s]() mutable {
            mot.insertText(s);
            editeur->setTextCursor(mot);
        });
        menu->insertAction(premiere, a);
    }
    if (suggestions.isEmpty()) {
        auto *aucune = new QAction(QStringLiteral("(aucune suggestion)"), menu.get());
        aucune->setEnabled(false);
        menu->insertAction(premiere, aucune);
    }
    auto *ajout = new QAction(QStringLiteral("Ajouter au dictionnaire"), menu.get());
    ajout->setObjectName(QStringLiteral("ActionAjouterDictionnaire"));
    // A guarded pointer: it turns null if the document is destroyed before the action runs.
    QPointer<QTextDocument> document = editeur->document();
    QObject::connect(ajout, &QAction::triggered, editeur, [orthographe, texte, document] {
        QString erreur;
        if (!orthographe->ajoute(texte, &erreur))
            Messagerie::courante().erreur(erreur);
        if (document)
            if (auto *s = document->findChild<SurligneurOrthographe *>())
                s->rehighlight();
    });
    menu->insertAction(premiere, ajout);
    menu->insertSeparator(premiere);
    return menu;
}

void equipe(QPlainTextEdit *editeur, std::shared_ptr<Orthographe> orthographe)
{
    // The document becomes the highlighter's parent and deletes it, so no pointer is kept.
    new SurligneurOrthographe(editeur->document(), orthographe);
    editeur->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(editeur, &QWidget::customContextMenuRequested, editeur, [editeur, orthographe](const QPoint &pos) {
        // The temporary menu lives until exec returns, which is after the chosen action has run.
        // The point is in viewport coordinates, hence the mapping from the viewport.
        menu(editeur, pos, orthographe)->exec(editeur->viewport()->mapToGlobal(pos));
    });
}

} // namespace orthographe
