#pragma once

#include "platform/core/Event.h"
#include "platform/core/Export.h"

#include <QObject>
#include <QVariant>

#include <optional>
#include <vector>

namespace tavrin {

/// The kinds of token of a condition, in the order that stored screens know them by.
enum class TipoToken : quint8 {
    STR,
    IGN,
    NUM,
    MAQ,
    MEQ,
    DIF,
    IGQ,
    MAG,
    MEG,
    ALG,
    OLG,
    XLG,
    NLG,
    APR,
    CPR,
    EOL,
    ERR,
    OPL,
    OPR,
    MAS,
    MEN,
    POR,
    DVI,
    NULO,
};

struct RegToken {
    TipoToken Tipo = TipoToken::NULO;
    /// A double for numbers and truth values, a text for words.
    QVariant Valor;
};

/// Evaluates a condition written as text: numbers, variables and quoted words compared with > < <> = >= <=, computed
/// with + - * / and combined with AND, OR and XOR. Stored formulas rely on the way it reads them, so it keeps it:
/// operators apply from left to right with no precedence, "=", ">=" and "<=" compare numbers rounded to integers,
/// and 0 stands for true (every comparison yields 0 or 1).
///
/// Errors come back as `ExprError`, never as exceptions; with `Mensajes` they are also shown. Every input ends with
/// a result or an error code.
class TAVRIN_API TKsAnalExpr : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Expresion READ Expresion WRITE SetExpresion)
    Q_PROPERTY(bool Mensajes READ Mensajes WRITE SetMensajes)

public:
    /// The most entries that the token list holds, the end marker included.
    static constexpr int MaxTokens = 150;

    explicit TKsAnalExpr(QObject *parent = nullptr);
    ~TKsAnalExpr() override;

    [[nodiscard]] const QString &Expresion() const { return expresion_; }
    void SetExpresion(const QString &expresion) { expresion_ = expresion; }
    [[nodiscard]] bool Mensajes() const { return mensajes_; }
    void SetMensajes(bool mensajes) { mensajes_ = mensajes; }

    /// Resolves a variable: the name, the value to fill in, and whether it exists.
    Event<const QString &, QVariant &, bool &> SetupVariables;

    /// Evaluates `Expresion`: read `ExprError` and, when it is 0, `ExprValor`.
    void Analisis();

    /// The text of an error code, as the message box shows it; empty for 0.
    [[nodiscard]] QString MessageOf(int code) const;

    quint16 ExprError = 0;
    /// Keeps the previous result when the reading stops with an error.
    bool ExprValor = false;
    std::vector<RegToken> PilaToken;
    RegToken ActualToken;
    /// The next character, counted from 1.
    qint16 Posicion = 1;
    bool Evaluable = false;

    bool gSwcVarI = false;
    bool gSwcCarI = false;
    bool gSwcCadE = false;
    bool gSwcDivZ = false;
    bool gSwcSepI = false;
    bool gBoValor = false;
    quint16 gConParA = 0;
    quint16 gConParC = 0;
    QChar gSepDecimal;
    bool gBoString = false;
    QString gStVarName;

private:
    void SepararOperandos();
    bool OperaLogico(QStringView word, TipoToken kind);
    bool EvaluaNumero();
    bool EvaluaVariable();
    bool EvaluaCaracter();
    bool EvaluaLista();
    /// The result of the operator at `position` with its neighbours; nothing when it must wait for them.
    std::optional<RegToken> EvaluaExpresion(std::size_t position);
    void Fail(int code);

    [[nodiscard]] QChar At(int position) const;

    QString expresion_;
    bool mensajes_ = false;
};

} // namespace tavrin
