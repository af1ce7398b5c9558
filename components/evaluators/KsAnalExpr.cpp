/*
 * Evaluates a condition in two stages. Analisis() first has SepararOperandos() cut the text into
 * tokens, one per call, and collects them in PilaToken; EvaluaLista() then shrinks that list in
 * place, with EvaluaExpresion() working out single operators, until one entry is left. The stages
 * share members: Posicion is the reading point, ActualToken the latest token, and the gSwc flags
 * record why a step failed, which Analisis() turns into an error code. Truth values are plain
 * number tokens, so a comparison's result can be an operand of the next operator.
 */
#include "components/evaluators/KsAnalExpr.h"

#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/widgets/MessageBox.h"

#include <cmath>

namespace tavrin {

namespace {

bool IsLetter(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}

bool IsDigit(QChar character)
{
    return character.unicode() >= u'0' && character.unicode() <= u'9';
}

bool IsOperand(const RegToken &token)
{
    return token.Tipo == TipoToken::NUM || token.Tipo == TipoToken::STR;
}

// NOT is read as a token but is not listed here, so nothing reduces it and a condition that holds
// it ends in an error.
bool IsBinaryOperator(TipoToken kind)
{
    switch (kind) {
    case TipoToken::MAQ:
    case TipoToken::MEQ:
    case TipoToken::DIF:
    case TipoToken::IGQ:
    case TipoToken::MAG:
    case TipoToken::MEG:
    case TipoToken::ALG:
    case TipoToken::OLG:
    case TipoToken::XLG:
    case TipoToken::MAS:
    case TipoToken::MEN:
    case TipoToken::POR:
    case TipoToken::DVI:
        return true;
    default:
        return false;
    }
}

RegToken Truth(bool holds)
{
    return {TipoToken::NUM, holds ? 0.0 : 1.0};
}

RegToken Number(double value)
{
    return {TipoToken::NUM, value};
}

} // namespace

TKsAnalExpr::TKsAnalExpr(QObject *parent) : QObject(parent) {}

TKsAnalExpr::~TKsAnalExpr() = default;

// Positions count from 1. Outside the text the result is a null character, which is no letter,
// digit or operator, so scanning loops stop at the end of the text.
QChar TKsAnalExpr::At(int position) const
{
    return position >= 1 && position <= expresion_.size() ? expresion_.at(position - 1) : QChar();
}

QString TKsAnalExpr::MessageOf(int code) const
{
    switch (code) {
    case 1:
        return QStringLiteral("NO EXISTE EXPRESION BOOLEANA PARA EVALUAR");
    case 2:
        return QStringLiteral("EXISTE UNA VARIABLE NO ASIGNADA EN LA EXPRESION BOOLEANA");
    case 3:
        return QStringLiteral("EXISTE UN CARACTER INVALIDO EN EXPRESION BOOLEANA");
    case 4:
        return QStringLiteral("EXISTE UN ERROR EN EXPRESION BOOLEANA");
    case 5:
        return QStringLiteral("SEPARADOR DE CIFRAS DECIMALES INVALIDO");
    case 6:
        return QStringLiteral("EXPRESION BOOLEANA ES INCOMPLETA\rVERIFIQUE PARENTESIS");
    case 7:
        return QStringLiteral("ERROR DE DIVISION POR CERO");
    case 8:
        return QStringLiteral("EXPRESION BOOLEANA ES INCOMPLETA\rVERIFIQUE COMILLAS");
    case 9:
        // The name belongs to the last reading: ask for this text before Analisis() runs again and
        // clears it.
        return QStringLiteral("NO SE ASIGNO VALOR A LA VARIABLE ") + gStVarName;
    default:
        return {};
    }
}

void TKsAnalExpr::Fail(int code)
{
    ExprError = quint16(code);
    if (mensajes_)
        ShowMessageBox(MessageOf(code), MessageKind::Warning, unsigned(MessageButton::Ok));
}

void TKsAnalExpr::Analisis()
{
    if (expresion_.isEmpty()) {
        Fail(1);
        return;
    }
    // The object is reused, so what the last reading left is cleared here, except ExprValor. The
    // return above for an empty text comes earlier and changes only ExprError.
    Posicion = 1;
    Evaluable = true;
    PilaToken.clear();
    ActualToken = {};
    gSwcVarI = gSwcCarI = gSwcCadE = gSwcDivZ = gSwcSepI = gBoValor = false;
    gConParA = gConParC = 0;
    gStVarName.clear();
    ExprError = 0;
    gSepDecimal = Formats().decimalSeparator;
    gBoString = false;

    // A formula longer than the analyser's position counter is beyond what it reads.
    if (expresion_.size() > 32000) {
        Fail(4);
        return;
    }
    while (Evaluable) {
        const qint16 before = Posicion;
        SepararOperandos();
        if (ActualToken.Tipo == TipoToken::IGN)
            continue;
        if (Evaluable && Posicion == before) {
            // Nothing was read: a character that no rule takes would be read for ever.
            gSwcCadE = true;
            Evaluable = false;
            ActualToken = {TipoToken::ERR, {}};
        }
        if (Evaluable && int(PilaToken.size()) >= MaxTokens - 1) {
            // One place stays for the end marker.
            gSwcCadE = true;
            Evaluable = false;
            ActualToken = {TipoToken::ERR, {}};
        }
        PilaToken.push_back(ActualToken);
    }
    // The loop ends only with an end marker or an error as the newest entry; neither belongs in
    // the list that is evaluated.
    const TipoToken last = PilaToken.back().Tipo;
    PilaToken.pop_back();

    if (last == TipoToken::ERR) {
        if (gBoValor)
            Fail(9);
        else if (gSwcVarI)
            Fail(2);
        else if (gSwcCarI)
            Fail(3);
        else if (gSwcSepI)
            Fail(5);
        else
            Fail(4);
        return;
    }
    // Only the counts are compared: ")1(" passes here and is refused by EvaluaLista() for its
    // first entry.
    if (gConParA != gConParC) {
        Fail(6);
        return;
    }
    if (gBoString) {
        Fail(8);
        return;
    }
    // False has two meanings: the condition does not hold, or the evaluation failed. The flags
    // tell them apart, and with neither set ExprError stays 0.
    if (EvaluaLista()) {
        ExprValor = true;
        return;
    }
    ExprValor = false;
    if (gSwcDivZ)
        Fail(7);
    else if (gSwcCadE)
        Fail(4);
}

void TKsAnalExpr::SepararOperandos()
{
    while (At(Posicion) == u' ')
        ++Posicion;
    if (Posicion > expresion_.size()) {
        Evaluable = false;
        ActualToken = {TipoToken::EOL, {}};
        return;
    }
    const QChar character = At(Posicion);
    const char16_t code = character.toUpper().unicode();
    auto single = [&](TipoToken kind) {
        ActualToken = {kind, {}};
        ++Posicion;
    };
    auto error = [&] {
        Evaluable = false;
        ActualToken = {TipoToken::ERR, {}};
    };

    switch (code) {
    case u'!':
    case u'"':
    case u'#':
    case u'%':
    case u'&':
    case u'@':
    case u'[':
    case u']':
        gSwcCarI = true;
        return error();
    case u'$':
    case u'{':
    case u'}':
        return single(TipoToken::IGN);
    case u'\'':
        // A quote leaves no entry in the list; it flips how the letters up to the next quote are
        // read. Blanks in between are still skipped, so 'AB CD' gives the two words AB and CD,
        // which no operator joins, and ends as code 4.
        gBoString = !gBoString;
        return single(TipoToken::IGN);
    case u'(':
        ++gConParA;
        return single(TipoToken::APR);
    case u')':
        ++gConParC;
        return single(TipoToken::CPR);
    case u'*':
        return single(TipoToken::POR);
    case u'+':
        return single(TipoToken::MAS);
    case u'-':
        return single(TipoToken::MEN);
    case u'/':
        return single(TipoToken::DVI);
    default:
        break;
    }

    if (IsDigit(character)) {
        if (!EvaluaNumero())
            error();
        return;
    }
    if (IsLetter(character) || code == u':') {
        static const struct {
            const char16_t *word;
            TipoToken kind;
        } keywords[] = {
            {u"NOT", TipoToken::NLG}, {u"AND", TipoToken::ALG}, {u"OR", TipoToken::OLG}, {u"XOR", TipoToken::XLG}};
        // Tried before names and quoted words, so AND standing alone is the operator even in
        // quotes; ANDES is still a name, since the whole run of letters is compared.
        for (const auto &[word, kind] : keywords) {
            if (OperaLogico(QStringView(word), kind))
                return;
        }
        const bool read = gBoString ? EvaluaCaracter() : EvaluaVariable();
        if (!read)
            error();
        return;
    }
    if (code == u'<' || code == u'=' || code == u'>') {
        static const struct {
            const char16_t *word;
            TipoToken kind;
        } operators[] = {{u">", TipoToken::MAQ}, {u"<", TipoToken::MEQ},  {u"<>", TipoToken::DIF},
                         {u"=", TipoToken::IGQ}, {u"<=", TipoToken::MEG}, {u">=", TipoToken::MAG}};
        for (const auto &[word, kind] : operators) {
            if (OperaLogico(QStringView(word), kind))
                return;
        }
        // An operator run into a letter, or a run such as "=<", matches nothing.
        gSwcCadE = true;
        return error();
    }
    // A character outside every class: a comma, a point, "^", "_" or a letter beyond a to z.
    gSwcCarI = true;
    error();
}

// Compares the whole run of letters and < = > at the reading point with one word, in any letter
// case, and moves on only after a match.
bool TKsAnalExpr::OperaLogico(QStringView word, TipoToken kind)
{
    int end = Posicion;
    while (end <= expresion_.size()) {
        const QChar character = At(end);
        // A digit ends the run, so "OR1" reads as OR followed by 1, while "=A" is one run and
        // matches no operator; a blank between the two separates them.
        if (!IsLetter(character) && character != u'<' && character != u'=' && character != u'>')
            break;
        ++end;
    }
    const QString run = UpperAscii(expresion_.mid(Posicion - 1, end - Posicion));
    if (run != word)
        return false;
    ActualToken = {kind, {}};
    Posicion = qint16(Posicion + word.size());
    return true;
}

bool TKsAnalExpr::EvaluaNumero()
{
    int end = Posicion;
    while (IsDigit(At(end)) || At(end) == gSepDecimal)
        ++end;
    const QChar after = At(end);
    static const QString allowed = QStringLiteral(" ()*+-/<=>");
    // What follows the digits decides: with a point as the decimal separator, "1,5" stops at the
    // comma and ends as code 5, and "12A" ends as code 4.
    if (!after.isNull() && !allowed.contains(after)) {
        if (after == u',' || after == u'.')
            gSwcSepI = true;
        else
            gSwcCadE = true;
        return false;
    }
    const QString run = expresion_.mid(Posicion - 1, end - Posicion);
    FormatSettings formats = Formats();
    formats.decimalSeparator = gSepDecimal;
    const std::optional<double> value = ParseFloat(run, formats);
    if (!value) {
        // Two decimal separators in one number.
        gSwcCadE = true;
        return false;
    }
    ActualToken = Number(*value);
    Posicion = qint16(end);
    return true;
}

bool TKsAnalExpr::EvaluaVariable()
{
    int end = Posicion;
    while (IsLetter(At(end)) || IsDigit(At(end)) || At(end) == u':' || At(end) == u'_')
        ++end;
    const QString name = expresion_.mid(Posicion - 1, end - Posicion);
    QVariant value;
    bool found = false;
    // Without a handler found stays false, and any name ends as code 2.
    if (SetupVariables)
        SetupVariables(name, value, found);
    if (!found) {
        gSwcVarI = true;
        return false;
    }
    Posicion = qint16(end);
    if (IsNumber(value)) {
        ActualToken = Number(ToFloat(value));
        return true;
    }
    QString text;
    try {
        text = ToText(value);
    } catch (const ConversionError &) {
        gSwcCadE = true;
        return false;
    }
    // An empty value counts as a variable that was given none; its name is kept for message 9.
    if (text.isEmpty()) {
        gBoValor = true;
        gStVarName = name;
        return false;
    }
    const QChar first = text.at(0);
    // The first character alone sorts a text: "12" is read as a number and "B12" is a word, while
    // the text "-5" fails, although a numeric -5 is accepted above.
    if (IsDigit(first)) {
        const std::optional<double> number = ParseFloat(text);
        if (!number) {
            gSwcCadE = true;
            return false;
        }
        ActualToken = Number(*number);
        return true;
    }
    if (IsLetter(first) || first == u':') {
        ActualToken = {TipoToken::STR, text};
        return true;
    }
    gSwcCadE = true;
    return false;
}

bool TKsAnalExpr::EvaluaCaracter()
{
    int end = Posicion;
    while (IsLetter(At(end)))
        ++end;
    if (end == Posicion) {
        // A ":" inside quotes starts no word; it would be read for ever.
        gSwcCarI = true;
        return false;
    }
    ActualToken = {TipoToken::STR, expresion_.mid(Posicion - 1, end - Posicion)};
    Posicion = qint16(end);
    return true;
}

std::optional<RegToken> TKsAnalExpr::EvaluaExpresion(std::size_t position)
{
    const TipoToken op = PilaToken[position].Tipo;
    if (position == 0 || position + 1 >= PilaToken.size())
        return RegToken{TipoToken::ERR, {}};
    const RegToken &left = PilaToken[position - 1];
    const RegToken &right = PilaToken[position + 1];
    // A closing parenthesis on the left or an opening one on the right means that this side is not
    // worked out yet, and the operator waits. Any other neighbour that is no operand, such as the
    // second operator in "1 + - 2", is an error.
    if ((!IsOperand(left) && left.Tipo != TipoToken::CPR) || (!IsOperand(right) && right.Tipo != TipoToken::APR))
        return RegToken{TipoToken::ERR, {}};
    if (left.Tipo == TipoToken::CPR || right.Tipo == TipoToken::APR)
        return std::nullopt;

    if (left.Tipo == TipoToken::STR && right.Tipo == TipoToken::STR) {
        const QString a = left.Valor.toString();
        const QString b = right.Valor.toString();
        if (op == TipoToken::IGQ)
            return Truth(a == b);
        if (op == TipoToken::DIF)
            return Truth(a != b);
        // Words have no order here: anything but = and <> between two words is false, not an
        // error.
        return Truth(false);
    }
    // A number against a word is an error, even for = and <>.
    if (left.Tipo != right.Tipo)
        return RegToken{TipoToken::ERR, {}};

    const double a = left.Valor.toDouble();
    const double b = right.Valor.toDouble();
    // Equality and its neighbours compare whole numbers, halves going to the even one.
    const double ra = std::nearbyint(a);
    const double rb = std::nearbyint(b);
    switch (op) {
    case TipoToken::MAS:
        return Number(a + b);
    case TipoToken::MEN:
        return Number(a - b);
    case TipoToken::POR:
        return Number(a * b);
    case TipoToken::DVI:
        if (b == 0) {
            gSwcDivZ = true;
            return RegToken{TipoToken::ERR, {}};
        }
        return Number(a / b);
    case TipoToken::MAQ:
        return Truth(a > b);
    case TipoToken::MEQ:
        return Truth(a < b);
    case TipoToken::DIF:
        // Not rounded, unlike =: for 2.4 and 2 both <> and = hold.
        return Truth(a != b);
    case TipoToken::IGQ:
        return Truth(ra == rb);
    case TipoToken::MAG:
        return Truth(ra >= rb);
    case TipoToken::MEG:
        return Truth(ra <= rb);
    case TipoToken::ALG:
        return Truth(a == 0 && b == 0);
    case TipoToken::OLG:
        return Truth(a == 0 || b == 0);
    case TipoToken::XLG:
        return Truth((a == 0) != (b == 0));
    default:
        return RegToken{TipoToken::ERR, {}};
    }
}

// Scans the list from the left, as often as needed, and replaces an operator with its operands, or
// an operand in parentheses, by one entry. Without precedence, 3 > 2 AND 5 > 4 becomes 0 AND 5 >
// 4, then 1 > 4, then 1, which is false; (3 > 2) AND (5 > 4) becomes 0 AND 0, then 0, which is
// true.
bool TKsAnalExpr::EvaluaLista()
{
    // A division by zero keeps its own code; other failures become code 4.
    auto failed = [&] {
        if (!gSwcDivZ)
            gSwcCadE = true;
        return false;
    };
    if (PilaToken.empty())
        return failed();
    while (PilaToken.size() > 1) {
        bool reduced = false;
        std::size_t position = 0;
        while (position < PilaToken.size()) {
            const RegToken &entry = PilaToken[position];
            if (position == 0) {
                // A list may start only with an operand or "(", so the leading sign in "-5" is
                // refused.
                if (!IsOperand(entry) && entry.Tipo != TipoToken::APR)
                    return failed();
                ++position;
                continue;
            }
            if (IsOperand(entry)) {
                if (position + 1 < PilaToken.size() && PilaToken[position - 1].Tipo == TipoToken::APR
                    && PilaToken[position + 1].Tipo == TipoToken::CPR) {
                    // A copy, since erase() shifts the entries under the reference.
                    const RegToken operand = entry;
                    PilaToken.erase(PilaToken.begin() + qsizetype(position),
                                    PilaToken.begin() + qsizetype(position) + 2);
                    PilaToken[position - 1] = operand;
                    ActualToken = operand;
                    // The operand now stands where "(" was, and stepping back looks at it again:
                    // in "((3))" it meets the outer pair at once.
                    --position;
                    reduced = true;
                    continue;
                }
                ++position;
                continue;
            }
            if (IsBinaryOperator(entry.Tipo)) {
                const std::optional<RegToken> result = EvaluaExpresion(position);
                if (result) {
                    ActualToken = *result;
                    if (result->Tipo == TipoToken::ERR)
                        return failed();
                    // The operator and its right operand go, and the result overwrites the left
                    // one. Stepping back lets the next operator use it: 2 + 3 * 4 turns into 5 * 4
                    // and then 20.
                    PilaToken.erase(PilaToken.begin() + qsizetype(position),
                                    PilaToken.begin() + qsizetype(position) + 2);
                    PilaToken[position - 1] = *result;
                    --position;
                    reduced = true;
                    continue;
                }
            }
            // An operator that waited is taken in a later pass, after operators further right: 1 +
            // (2) * 3 becomes 1 + 2 * 3 when the scan is already past the plus, so 2 * 3 comes
            // first and the result is 7.
            ++position;
        }
        // Two entries left, or a list that no pass can shorten (operands in a row, NOT, a stray parenthesis).
        if (PilaToken.size() == 2 || (!reduced && PilaToken.size() > 1))
            return failed();
    }
    const RegToken &result = PilaToken.front();
    // A single word is no truth value: the result is false and, with no flag set, ExprError stays
    // 0.
    if (result.Tipo != TipoToken::NUM) {
        if (result.Tipo != TipoToken::STR)
            return failed();
        return false;
    }
    return result.Valor.toDouble() == 0;
}

} // namespace tavrin
