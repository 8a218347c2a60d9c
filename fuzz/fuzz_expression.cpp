// The expression evaluator of the quantity cells.
#include "Commun.h"

#include "editing/UExpressions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    TExpression expression;
    // Malformed UTF-8 becomes replacement characters, so any input reaches the analysis.
    if (expression.Analyse(QString::fromUtf8(reinterpret_cast<const char *>(donnees), qsizetype(taille))))
        expression.Evalue();
    // Read even after a failed analysis, when Evalue was skipped.
    expression.Valeur();
    TExpression::texteErreur(expression.CodeErreur());
    return 0;
}
