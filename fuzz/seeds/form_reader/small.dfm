object f: TfrmFuzz
  Caption = 'a'#13#10'b'''
  BorderIcons = [biSystemMenu, biHelp]
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object t: TTimer
    Interval = $10
  end
end
