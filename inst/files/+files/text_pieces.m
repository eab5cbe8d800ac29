## c = files.text_pieces (txt, start, len)
## The pieces txt(start(k) + (0:len(k) - 1)) of a text (char or uint8) as an m x 1 cell of char
## rows, cut from one copy of their bytes: the readers' way to make many small texts at once
## (a loop or arrayfun costs microseconds per piece; this, the pieces' bytes).
function c = text_pieces (txt, start, len)
  start = start(:)';
  len = len(:)';
  total = sum (len);
  if (total == 0)
    c = repmat ({""}, numel (len), 1);
    return;
  endif
  ## Byte positions of every piece one after the other: a step of 1 within a piece and a jump to
  ## the next piece's start between them.
  step = ones (1, total);
  at = cumsum ([1, len(1:end-1)]);
  full = len > 0;
  step(at(full)) = start(full) - [0, start(full)(1:end-1) + len(full)(1:end-1) - 1];
  bytes = char (txt(cumsum (step)));
  c = mat2cell (bytes, 1, len)';
  c(len == 0) = {""};
endfunction

%!assert (files.text_pieces ("abcdef", [2 1 5], [2 0 2]), {"bc"; ""; "ef"})
%!assert (files.text_pieces (uint8 ("xyz"), 3, 1), {"z"})
%!assert (files.text_pieces ("abc", [1 2], [0 0]), {""; ""})
