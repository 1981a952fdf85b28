object frmFuzz: TfrmFuzz
  Left = 3
  Top = 4
  BorderIcons = []
  BorderStyle = bsNone
  Caption = 'It''s #1'
  ClientHeight = 10
  ClientWidth = 20
  Color = clBlack
  KeyPreview = True
  object imgLogo: TImage
    Left = 0
    Top = 0
    Width = 20
    Height = 10
    Align = alClient
    Picture.Data = {
      07544269746D617046000000424D46000000000000003E000000280000000300
      0000020000000100010000000000080000000000000000000000000000000000
      000000000000FFFFFF004000000000000000}
    Stretch = True
  end
  object timerTick: TTimer
    Tag = -3
    Enabled = False
    Interval = 500
  end
end
