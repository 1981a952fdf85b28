object frmExample: TfrmExample
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  BorderIcons = [biSystemMenu]
  Caption = 'Kolvane Backend Example'
  ClientHeight = 220
  ClientWidth = 380
  Color = clBtnFace
  Position = poScreenCenter
  OnCreate = FormCreate
  OnPaint = FormPaint
  object lblPassword: TLabel
    Left = 12
    Top = 52
    Width = 80
    Height = 16
    Caption = '&Password:'
    FocusControl = edtPassword
  end
  object edtPassword: TEdit
    Left = 100
    Top = 48
    Width = 160
    Height = 24
    PasswordChar = '*'
    TabOrder = 0
    OnChange = edtPasswordChange
  end
  object grpPicture: TGroupBox
    Left = 12
    Top = 84
    Width = 248
    Height = 84
    Caption = 'Picture'
    TabOrder = 1
    object rbLogo: TRadioButton
      Left = 12
      Top = 24
      Width = 200
      Height = 20
      Caption = 'The &logo'
      Checked = True
      TabOrder = 0
    end
    object rbOwn: TRadioButton
      Left = 12
      Top = 50
      Width = 200
      Height = 20
      Caption = 'An &own picture'
      TabOrder = 1
    end
  end
  object btnOk: TButton
    Left = 280
    Top = 48
    Width = 88
    Height = 26
    Caption = 'OK'
    Default = True
    TabOrder = 2
    OnClick = btnOkClick
  end
  object btnCancel: TButton
    Left = 280
    Top = 80
    Width = 88
    Height = 26
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 3
    OnClick = btnCancelClick
  end
  object tmrMove: TTimer
    Interval = 40
    OnTimer = tmrMoveTimer
  end
end
