object frmChangePassword: TfrmChangePassword
  Left = 0
  Top = 0
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Verander Password'
  ClientHeight = 121
  ClientWidth = 281
  Position = poScreenCenter
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 168
    Height = 13
    Caption = 'Oude Password:'
    FocusControl = txtOld
  end
  object Label2: TLabel
    Left = 8
    Top = 40
    Width = 168
    Height = 13
    Caption = 'Nieuwe Password:'
    FocusControl = txtNew1
  end
  object Label3: TLabel
    Left = 8
    Top = 68
    Width = 168
    Height = 13
    Caption = 'Nogmaals nieuwe password:'
    FocusControl = txtNew2
  end
  object txtOld: TEdit
    Left = 180
    Top = 8
    Width = 93
    Height = 21
    PasswordChar = '*'
    TabOrder = 0
    OnChange = txtOldChange
  end
  object txtNew1: TEdit
    Left = 180
    Top = 36
    Width = 93
    Height = 21
    Color = clSilver
    Enabled = False
    PasswordChar = '*'
    TabOrder = 1
    OnChange = txtNewChange
  end
  object txtNew2: TEdit
    Left = 180
    Top = 64
    Width = 93
    Height = 21
    Color = clSilver
    Enabled = False
    PasswordChar = '*'
    TabOrder = 2
    OnChange = txtNewChange
  end
  object butOK: TButton
    Left = 118
    Top = 92
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    Enabled = False
    TabOrder = 3
    OnClick = butOKClick
  end
  object butCancel: TButton
    Left = 198
    Top = 92
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 4
    OnClick = butCancelClick
  end
end
