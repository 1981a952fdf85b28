object frmPassword: TfrmPassword
  Left = 0
  Top = 0
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Password'
  ClientHeight = 113
  ClientWidth = 249
  KeyPreview = True
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 233
    Height = 42
    AutoSize = False
    Caption = 'Voert u hieronder uw password in en toets Enter, of druk op Esc om terug te keren naar de screensaver.'
    WordWrap = True
  end
  object txtPassword: TEdit
    Left = 8
    Top = 52
    Width = 233
    Height = 21
    PasswordChar = '*'
    TabOrder = 0
  end
  object butOK: TButton
    Left = 45
    Top = 81
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
    OnClick = butOKClick
  end
  object butCancel: TButton
    Left = 129
    Top = 81
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
    OnClick = butCancelClick
  end
  object timerHide: TTimer
    Enabled = False
    OnTimer = timerHideTimer
    Left = 8
    Top = 80
  end
end
