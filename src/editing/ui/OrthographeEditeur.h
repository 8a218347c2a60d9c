#pragma once
#include <QSyntaxHighlighter>
#include <memory>

class Orthographe;
class QMenu;
class QPlainTextEdit;

// Red wavy underlines under the misspelt words of a text being typed.
class SurligneurOrthographe : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    SurligneurOrthographe(QTextDocument *document, std::shared_ptr<Orthographe> orthographe);

protected:
    void highlightBlock(const QString &texte) override;

private:
    std::shared_ptr<Orthographe> m_orthographe;
};

namespace orthographe {
// The character format of a misspelt word.
QTextCharFormat formatFaute();
// Underlines the editor's misspelt words and adds, at the top of its context menu over
// one of them, its suggestions and "Ajouter au dictionnaire".
void equipe(QPlainTextEdit *editeur, std::shared_ptr<Orthographe> orthographe);
// That context menu at a point of the editor (exec'd by the editor, or looked at in tests).
std::unique_ptr<QMenu> menu(QPlainTextEdit *editeur, const QPoint &pos, const std::shared_ptr<Orthographe> &orthographe);
} // namespace orthographe
