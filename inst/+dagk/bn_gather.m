## out = dagk.bn_gather (out, part, r)
## Puts the answers of one batch of dagk.bn_batch (part) for records r into the answers of all
## (out): their log probabilities and posteriors in rows r, their expected counts added in.
function out = bn_gather (out, part, r)
  out.logp(r) = part.logp;
  if (isfield (part, "joint"))
    out.joint(r, :) = part.joint;
  endif
  if (isfield (part, "counts") && ! isempty (part.counts))
    if (isempty (out.counts))
      out.counts = part.counts;
    else
      out.counts = cellfun (@plus, out.counts, part.counts, "uniformoutput", false);
    endif
  endif
endfunction
