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
  object timerHide: TTimer
    Enabled = False
    OnTimer = timerHideTimer
    Left = 8
    Top = 80
  end
end
