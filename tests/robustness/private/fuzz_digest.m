## d = fuzz_digest (v): the bytes of a value, class and shape included, so that a call that
## writes into one of its inputs (which the host hands over read-only) shows as a change.
function d = fuzz_digest (v)
  if (iscell (v))
    d = [{class(v), size(v)}, cellfun(@fuzz_digest, v(:)', "UniformOutput", false)];
  elseif (isstruct (v))
    d = {class(v), size(v), fieldnames(v), fuzz_digest(struct2cell (v))};
  elseif (issparse (v))
    [i, j, x] = find (v);
    d = {class(v), size(v), i, j, fuzz_digest(full (x))};
  elseif (isnumeric (v) || islogical (v) || ischar (v))
    if (iscomplex (v))
      d = {"complex", fuzz_digest(real (v)), fuzz_digest(imag (v))};
    elseif (islogical (v) || ischar (v))
      d = {class(v), size(v), uint8(v(:))};
    else
      d = {class(v), size(v), typecast(v(:), "uint8")};
    endif
  else
    d = {class(v), func2str(v)};
  endif
endfunction
