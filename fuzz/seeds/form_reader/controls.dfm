object frmDialog: TfrmFuzz
  Left = 0
  Top = 0
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Instellingen'
  ClientHeight = 160
  ClientWidth = 300
  Color = clBlack
  Font.Color = clWhite
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = []
  FormStyle = fsStayOnTop
  KeyPreview = True
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  OnKeyDown = FormKeyDown
  object lblTitle: TLabel
    Left = 8
    Top = 4
    Width = 225
    Height = 20
    Alignment = taCenter
    AutoSize = False
    Caption = 'Kolvane Screensaver'
    Font.Color = clWhite
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object lblOld: TLabel
    Left = 8
    Top = 30
    Width = 80
    Height = 13
    Caption = '&Oude Password:'
    FocusControl = txtOld
    WordWrap = True
  end
  object txtOld: TEdit
    Left = 100
    Top = 26
    Width = 121
    Height = 21
    MaxLength = 20
    PasswordChar = '*'
    TabOrder = 0
  end
  object grpPicture: TGroupBox
    Left = 8
    Top = 52
    Width = 200
    Height = 75
    Caption = 'Plaatje'
    Color = clBlack
    TabOrder = 1
    object radioDefault: TRadioButton
      Left = 8
      Top = 16
      Width = 150
      Height = 17
      Caption = '&Standaard plaatje'
      Checked = True
      TabOrder = 0
    end
    object radioOwn: TRadioButton
      Left = 8
      Top = 34
      Width = 150
      Height = 17
      Caption = '&Eigen plaatje'
      TabOrder = 1
    end
    object txtPath: TEdit
      Left = 8
      Top = 52
      Width = 150
      Height = 21
      Color = clBlack
      Enabled = False
      ReadOnly = True
      TabOrder = 2
    end
  end
  object butOK: TButton
    Left = 140
    Top = 130
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 3
  end
  object butCancel: TButton
    Left = 220
    Top = 130
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 4
  end
  object butSelect: TButton
    Left = 220
    Top = 60
    Width = 75
    Height = 25
    Caption = 'Selec&teer'
    TabOrder = 2
  end
  object dlgOpen: TOpenDialog
    DefaultExt = 'bmp'
    Filter = 'Bitmap Files (*.bmp)|*.bmp'
    Options = [ofHideReadOnly, ofFileMustExist]
    Left = 260
    Top = 8
  end
end
