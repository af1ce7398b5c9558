#pragma once

#include "ancestors/session/SessionStartUp.h"

namespace tavrin {

class TfrmFormaReporte;

/// The report form's start-up: the shared one with the report form's sign-on (its address and protocol too), a
/// launch check that refuses only a sign-on answered with 2, no hand-over to the menu's task window, its own
/// permission check on the report letter, and the company's language at each company change.
class TAVRIN_API ReportStartUp : public SessionStartUp {
public:
    /// The older build signs on, checks the launch and tells the menu as the master forms do, reads the date format
    /// from the settings file, and neither translates nor reads the company record at each change.
    explicit ReportStartUp(TfrmFormaReporte &form, bool older = false);

    /// May the user of that type open a report screen with those letters (after the type letter)? "A" always, as
    /// an auditor; "D" always; "C" with the fifth letter "S".
    struct Access {
        bool opens = false;
        bool auditor = false;
    };
    [[nodiscard]] static Access ReportAccess(const QString &permissionText, qsizetype typePosition);

protected:
    void ReadParameters() override;
    void FindHyperlinkField() override {}
    void BindComponents() override;
    void Connect() override;
    [[nodiscard]] QVariantList SignOnParameters() const override;
    void CheckSignOnResult(int code, const QString &message) override;
    void SetUpForm() override;
    void RequireLaunchFromMenu() override;
    bool AdmitUser() override;
    void ApplyPermissions() override;
    bool LoadCompanies() override;
    void SetUpQuery() override;
    void SetQueryDateFormat() override {}
    void SetUpTools() override;
    void ShowDatabaseInformation() override {}
    void KeepServerInformation() override;
    void CompanyChanged(const QString &code) override;
    [[nodiscard]] bool KeepsLaunchLibrary() const override { return true; }

    /// The lookups and notes of the form learn the connection, the program and the user.
    virtual void AsignarServidor();
    /// Whether the user has no companies was said; the older build says nothing and ends.
    virtual void WithoutCompanies();

    [[nodiscard]] TfrmFormaReporte &ReportForm() const { return form_; }

private:
    TfrmFormaReporte &form_;
    bool older_;
};

} // namespace tavrin
