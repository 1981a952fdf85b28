object frmExample: TfrmExample
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  BorderIcons = [biSystemMenu]
  Caption = 'Kolvane Backend Example'
  ClientHeight = 180
  ClientWidth = 360
  Color = clBtnFace
  KeyPreview = True
  Position = poScreenCenter
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnPaint = FormPaint
  object tmrMove: TTimer
    Interval = 40
    OnTimer = tmrMoveTimer
  end
end
